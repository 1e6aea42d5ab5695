# A second copy started while the first one's chooser is open brings that window to the front and shows its
# "already running" box in front of it, where the player sees it and where their keys go: Return closes the box,
# and the chooser then takes Escape. Both copies start from one cmd.exe so that they share one screen; the
# program sits in a folder whose path needs no quotes on cmd's command line.
only_under wine "only Windows brings another program's window to the front"
official_launcher
sample_server
WINE_OPTS+=(--display "$SANDBOX/screen.png" --korean --after 16 --keys "Return shift shift Escape shift shift Return Return")
CMD="$("$TOOLS/wine-run" "${WINE_OPTS[@]}" --print-prefix)/drive_c/windows/system32/cmd.exe"
mkdir -p "$SANDBOX/plain"
cp "$EXE" "$SANDBOX/plain/"
LOG="$SANDBOX/plain/TavoroInstaller.log"
exe=$(windows_path "$SANDBOX/plain/$(basename "$EXE")")
wait_seconds() { printf 'ping -n %d 127.0.0.1 >nul' "$(($1 + 1))"; }
set +e
invoke_installer "$CMD" "$SANDBOX/out" "$SANDBOX/err" /c \
  "start $exe -manifest $BASE_URL/manifest.json & $(wait_seconds 8) & $exe -manifest $BASE_URL/manifest.json & $(wait_seconds 12)"
RC=$?
set -e
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_second_copy_front.png"; }
expect_rc 0
# The box lies over the chooser's rows: its blue "i" shows where the chooser's white row would be if the box
# were behind it.
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 390,332,244,104 || fail "no box in front"
icon=$(convert "$SANDBOX/screen.png" -crop 24x24+407+364 +repage -format '%[fx:mean.b > mean.r + 0.1]' info:)
[ "$icon" = 1 ] || fail "the second copy's box is not in front of the chooser"
expect_in "$LOG" "대신 Windows 기본 창으로 보여 줍니다"
expect_in "$LOG" "설치가 취소되었습니다."
[ ! -e "$MINECRAFT/tavoro" ] || fail "something was installed"
