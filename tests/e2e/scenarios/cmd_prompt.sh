# Typed at an interactive cmd.exe prompt in a terminal, as a player does: cmd does not wait for a windowed
# program, so the program runs beside the prompt that waits for the next command. -list and -batch still run
# to the end and print into that console, and the install is made.
only_under wine "a native program writes to the terminal it was started from"
official_launcher
sample_server
CMD="$("$TOOLS/wine-run" --print-prefix)/drive_c/windows/system32/cmd.exe"

# feed: what the player types, each command once the terminal shows the last one's end, as a player types the
# next command after reading the last; Enter in a terminal is a carriage return.
feed() {
  sleep 3
  printf '%s\r' "cd /d \"$(windows_path "$EXE_DIR")\""
  sleep 1
  printf '%s\r' "TavoroInstaller.exe -list -manifest $BASE_URL/manifest.json"
  wait_for_screen "건너뛴 것"
  printf '%s\r' "TavoroInstaller.exe -batch -manifest $BASE_URL/manifest.json"
  wait_for_screen "설치 확인: 파일 3개가"
  sleep 2
  printf '%s\r' "echo prompt-is-back" "exit"
}
# wait_for_screen TEXT: until the terminal has shown TEXT (bounded).
wait_for_screen() {
  for _ in $(seq 80); do
    grep -qF -- "$1" "$SANDBOX/terminal" 2>/dev/null && return
    sleep 0.5
  done
}
set +e
feed | timeout 150 script -qec "$(printf '%q ' "$TOOLS/wine-run" --timeout 120 --env-path "USERPROFILE=$PLAYER_HOME" \
  --env-path "APPDATA=$ROAMING" --env-path "LOCALAPPDATA=$PLAYER_HOME/AppData/Local" --env-path "TMP=$TEMP_DIR" \
  --env-path "TEMP=$TEMP_DIR" "$CMD")" /dev/null >"$SANDBOX/terminal" 2>&1
RC=$?
set -e
# What the terminal showed, without the console's escape sequences and carriage returns.
python3 - "$SANDBOX/terminal" "$SANDBOX/out" <<'PY'
import re, sys
raw = open(sys.argv[1], encoding="utf-8", errors="replace").read()
text = re.sub(r"\x1b\][^\x07]*\x07|\x1b\[[0-9;?]*[A-Za-z]", "", raw).replace("\r", "")
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
expect_rc 0
expect_in out "후보 "
expect_in out "  1) 마인크래프트 공식 런처 — 새로 만들기 (Tavoro 1.21.1)"
# The terminal's rows are checked one by one: wine's console ends rows of its own with extra line breaks.
expect_in out "[설치 완료]"
expect_in out "설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]"
expect_in out "prompt-is-back"
expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
