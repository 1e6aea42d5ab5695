# Two copies at once. While a first install waits for its first file, a second start with the same temporary
# folder is turned away as a copy already running, and an installer from elsewhere (its own temporary folder)
# finds the game folder in use and stops there. The first install then ends as if it had been alone.
official_launcher
sample_server
serve_flaky
# The core mod comes from a route that answers only once the test lets it.
sed -i "s|$BASE_URL/files/tavoro-core-1.0.0.jar|$FLAKY_URL/held/tavoro-core-1.0.0.jar|" "$SITE/manifest.json"
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
lock="$game/tavoro-install.lock"

set +e
invoke_installer "$EXE" "$SANDBOX/first.out" "$SANDBOX/first.err" -batch -manifest "$BASE_URL/manifest.json" &
first=$!
set -e
for _ in $(seq 600); do
  [ -e "$lock" ] && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
[ -e "$lock" ] || fail "the first install never took the game folder's lock"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "타보로 설치가 이미 실행 중입니다."
[ ! -s "$SANDBOX/err" ] || fail "the second copy wrote errors"

other="$SANDBOX/다른 폴더"
mkdir -p "$other" "$SANDBOX/other-temp"
cp "$EXE" "$other/"
set +e
RUN_TEMP="$SANDBOX/other-temp" invoke_installer "$other/$(basename "$EXE")" "$SANDBOX/out" "$SANDBOX/err" \
  -batch -manifest "$BASE_URL/manifest.json"
RC=$?
set -e
expect_rc 1
expect_in out "다른 설치 프로그램이 이 게임 폴더를 쓰고 있습니다."
expect_in "$other/TavoroInstaller.log" "다른 설치 프로그램이 이 게임 폴더를 쓰고 있습니다."
[ -e "$lock" ] || fail "the second installer took the first one's lock away"
[ ! -e "$game/mods/tavoro-map-2.3.jar" ] || fail "the second installer wrote into the game folder"

touch "$SITE/files/release"
set +e
wait "$first"
RC=$?
set -e
cp "$SANDBOX/first.out" "$SANDBOX/out"
expect_rc 0
expect_in out "설치 확인: 파일 3개가 올바르게 설치되어 있습니다."
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$game/mods/tavoro-map-2.3.jar" "map mod 2.3"
[ ! -e "$lock" ] || fail "the lock file stayed in the game folder"
[ -z "$(find "$game" -name '*.part' -o -name '*.tmp')" ] || fail "temporary files were left in the game folder"
