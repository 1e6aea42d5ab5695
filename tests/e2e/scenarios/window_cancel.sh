# Window mode: the player closes the chooser without a choice (the window answers -1); nothing is installed and
# the cancel is reported as information, not as a failure (the native build's stand-in box on standard error, a
# real box under wine).
official_launcher
sample_server
fake_powershell "when:TAVORO_DATA;out:-1"
[ "$KIND" = wine ] && WINE_OPTS+=(--display "$SANDBOX/screen.png" --after 2 --keys "Return Return Return Return")
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in "$LOG" "설치가 취소되었습니다."
expect_not_in "$LOG" "[창 오류]"
[ ! -e "$MINECRAFT/mods" ] || fail "something was installed after a cancel"
expect_not_in "$LOG" "[실패]"
if [ "$KIND" = native ]; then
  expect_exact err "[타보로 설치]
설치가 취소되었습니다.
"
fi
