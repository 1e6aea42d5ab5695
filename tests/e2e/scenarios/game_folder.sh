# The stages around the files: an old version of a managed mod is removed, the player's key bindings stay and
# only the server's missing ones are appended, and the server is added to servers.dat once; the summary names
# the server only in the run that added it. The merged settings file is no downloaded file: the first run reads
# as a first install, and the second run's count is the check's.
official_launcher
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
make_jar "$game/mods/tavoro-core-0.9.0.jar" tavoro-core "old"
make_jar "$game/mods/players-own.jar" minimap
printf 'version:3955\r\nkey_key.inventory:key.keyboard.e\r\nlang:ko_kr' >"$game/options.txt"

make_jar "$SITE/files/tavoro-core-1.0.0.jar" tavoro-core "new"
site_file options.txt $'key_key.inventory:key.keyboard.i\nkey_key.tavoro.menu:key.keyboard.m\n'
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [
    {"path": "mods/tavoro-core-1.0.0.jar", "url": "@BASE@/files/tavoro-core-1.0.0.jar", "sha256": "'"$(sha256_of tavoro-core-1.0.0.jar)"'"},
    {"path": "options.txt", "url": "@BASE@/files/options.txt"}
  ],
  "server": {"name": "타보로", "address": "play.tavoro.invalid"}
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "타보로 서버 준비가 끝났습니다."
expect_in out "서버 목록에 [타보로]를 추가했습니다. 멀티플레이에서 바로 확인할 수 있습니다."
expect_in "$LOG" "완료. 설치 1 / 갱신 0 / 유지 0 / "
[ ! -e "$game/mods/tavoro-core-0.9.0.jar" ] || fail "the old version of the managed mod is still there"
[ -e "$game/mods/players-own.jar" ] || fail "the player's own mod was removed"
expect_exact "$game/options.txt" $'version:3955\r\nkey_key.inventory:key.keyboard.e\r\nlang:ko_kr\r\nkey_key.tavoro.menu:key.keyboard.m\r\n'
expect_in "$LOG" "  건너뜀   options.txt (키 설정은 없는 키만 덧붙임 (있는 값은 그대로))"
expect_in "$LOG" "  덧붙임   "
expect_in "$LOG" "  옛 버전 정리: tavoro-core-0.9.0.jar (tavoro-core)"
expect_in "$LOG" "옛 버전 1개 정리"
expect_in "$LOG" "서버목록 true"
python3 - "$game/servers.dat" <<'PY' || fail "servers.dat does not list the server"
import sys
data = open(sys.argv[1], "rb").read()
assert data.count("play.tavoro.invalid".encode()) == 1 and "타보로".encode() in data
PY

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_not_in out "서버 목록에 [타보로]를 추가했습니다."
expect_in out "파일 1개를 확인했으며 모두 서버와 일치합니다."
expect_in out "설치 확인: 파일 1개가 올바르게 설치되어 있습니다."
expect_in "$LOG" "서버목록 false"
python3 - "$game/servers.dat" <<'PY' || fail "the second run listed the server again"
import sys
assert open(sys.argv[1], "rb").read().count(b"play.tavoro.invalid") == 1
PY
