# Started from a console, as a player types the command in cmd.exe: the windowed program attaches to that
# console and shows its output there, keeps log lines off the progress bar, keeps the bar within the console's
# 60 columns, and leaves the console on its own code page. Without any console a command-line error comes in a
# message box. Windows only: a native program writes to the terminal it was started from anyway.
only_under wine "a native program writes to the terminal it was started from"

# console_run [HELPER OPTION...] -- ARGS...: the installer started from the test console (a virtual screen
# gives the console a screen buffer); sets RC, and $SANDBOX/out holds what the console showed.
console_run() {
  local helper=()
  while [ "$1" != -- ]; do helper+=("$1"); shift; done
  shift
  set +e
  "$TOOLS/wine-run" --timeout 150 --display "$SANDBOX/screen.png" --after "${AFTER:-1}" ${KEYS:+--keys "$KEYS"} \
    --env-path "USERPROFILE=$PLAYER_HOME" --env-path "APPDATA=$ROAMING" \
    --env-path "LOCALAPPDATA=$PLAYER_HOME/AppData/Local" \
    "$TAVORO_CONSOLE_PARENT" --width 60 --code-page 437 "${helper[@]}" "$(windows_path "$EXE")" "$@" \
    </dev/null >"$SANDBOX/out" 2>"$SANDBOX/err"
  RC=$?
  set -e
}

# rows_check PYTHON: runs a check over the console's rows (`rows`) and the log's lines (`log`).
rows_check() {
  python3 - "$SANDBOX/out" "$LOG" "$1" <<'PY' || fail "the console's rows: $1"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
log = open(sys.argv[2], encoding="utf-8").read().split("\n")
sys.exit(0 if eval(sys.argv[3]) else 1)
PY
}

serve "$FIXTURES"
console_run -- -list -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "(60 columns, mode 3)"  # the program's mode change is undone as well
expect_in out "마크 1.21.1 / Fabric 0.16.10 기준

후보 1개
  1) 직접 지정 — 내 게임 폴더를 직접 알려주기
     목록에 내 런처가 없을 때"
expect_in out "code pages 437 437"

kill "$SERVER_PID"
BASE_URL=""
official_launcher
sample_server
console_run -- -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "████████████████████████ 100%  완료
[설치 완료]"
expect_in out "code pages 437 437"
expect_not_in out "[36m"
expect_not_in out "[0m"
# Every log line that fits the console is a row of its own, never glued to the bar.
rows_check 'all(line in rows for line in log if 0 < len(line) < 60)'
rows_check 'sum(1 for line in log if 0 < len(line) < 60) >= 10'
# The bar never fills a row, so it never wraps onto the next one.
rows_check 'all(len(r) < 60 for r in rows if "░" in r or "█" in r)'
rows_check 'any("░" in r and "%  " in r for r in rows)'

console_run -- -h
expect_rc 0
expect_in out "Usage of TavoroInstaller:"
expect_in out "  -manifest string"

# No console at all: the problem stays on screen in a box until the player presses Enter.
AFTER=3 KEYS="Return" console_run --detached -- --bogus
expect_rc 2
expect_not_in err "ended before the screenshot"
