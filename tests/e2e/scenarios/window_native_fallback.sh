# Window mode where no PowerShell window can be shown and no launcher is found, so the manual row is the only one:
# the chooser of the system's own controls offers it, the system's folder picker names the game folder, and the
# progress window of the system's own controls follows the install to its result page. Under wine PowerShell is
# off PATH (the system folder holds only wine's stub, which shows nothing) and a virtual screen is answered by
# keys: Enter in the chooser, "game" and Enter twice in the picker (it opens in the roaming folder), Enter on the
# result page; a message box after it would never be answered. Natively the stand-ins read the same answers
# from standard input.
sample_server
game="$ROAMING/game"
mkdir -p "$game/saves"
if [ "$KIND" = wine ]; then
  wait3="shift shift shift shift shift shift"
  WINE_OPTS=(--env 'PATH=C:\windows\system32\no-powershell-here' --display "$SANDBOX/screen.png" --after 8
             --keys "Return $wait3 g a m e Return Return $wait3 $wait3 $wait3 Return")
else
  NATIVE_PATH=$SANDBOX/empty
  STDIN_TEXT=$'y\n'"$game"$'\n'
fi
run_installer -manifest "$BASE_URL/manifest.json"
if [ "$KIND" = wine ]; then
  [ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_chooser.png"; }
  bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 312,300,400,170 || fail "no chooser on the screen"
fi
expect_rc 0
[ -f "$game/mods/tavoro-core-1.0.0.jar" ] || fail "the mods did not go into the picked folder"
expect_in "$LOG" "[창 오류] 첫 화면"
# PowerShell failed once: the folder prompt and the progress window go straight to the system's own windows.
expect_not_in "$LOG" "[창 오류] 폴더 입력 창"
expect_not_in "$LOG" "[창 오류] 진행 창"
[ "$(grep -c "이후의 창은 모두 Windows 기본 창으로 보여 줍니다" "$LOG")" -eq 1 ] || fail "giving up PowerShell is not logged once"
expect_in "$LOG" "게임 폴더: "
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
if [ "$KIND" != wine ]; then
  expect_in err "[설치 완료]"  # no progress window of its own: the stand-in box shows the result
fi
