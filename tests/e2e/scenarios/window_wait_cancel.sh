# Window mode with a manifest host that takes the request and never answers: after a second the wait window
# "설치 정보를 받는 중입니다…" shows, and its cancel ends the run as a cancel at once (under wine on a virtual
# screen, Escape on the wait window, then Enter on the message box). The native build has no wait window.
only_under wine "the native build has no wait window"
silent_server
WINE_OPTS=(--display "$SANDBOX/screen.png" --after 8 --keys "Escape shift shift shift Return")
run_installer -manifest "$SILENT_URL"
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_wait.png"; }
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 352,344,320,70 || fail "no wait window"
expect_rc 1
# The cancel came before the fetch gave up (its failure would be logged) and ended the run as a cancel.
expect_in "$LOG" "설치가 취소되었습니다."
expect_not_in "$LOG" "[실패]"
expect_not_in "$LOG" "연결 실패 상세"
