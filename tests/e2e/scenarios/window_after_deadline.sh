# Window mode where the chooser's PowerShell never shows its window: after the 45-second deadline the chooser of
# the system's own controls comes (Enter picks the preselected row on the virtual screen), and the progress
# window that follows goes to the system's own window at once, without trying PowerShell again; the log says so
# once. Enter closes the result page.
only_under wine "the system's own windows exist only on Windows"
official_launcher
sample_server
later="argsfile:$(windows_path "$SANDBOX/later-window.txt")"
WINE_OPTS=(--path "$FAKE_PS_DIR"
  --env "TAVORO_FAKE_PS=when:TAVORO_DATA;sleep:110000;when:TAVORO_STATUS;$later;when:TAVORO_PROMPT;$later"
  --display "$SANDBOX/screen.png" --after 55 --keys "Return shift shift shift shift shift shift Return")
run_installer -manifest "$BASE_URL/manifest.json"
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_after_deadline.png"; }
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 312,300,400,170 || fail "no chooser"
expect_rc 0
expect_in "$LOG" "[창 오류] 첫 화면을 띄우지 못했습니다: 창이 45초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)"
[ "$(grep -c "이후의 창은 모두 Windows 기본 창으로 보여 줍니다" "$LOG")" -eq 1 ] || fail "giving up PowerShell is not logged once"
expect_not_in "$LOG" "[창 오류] 진행 창"
[ ! -e "$SANDBOX/later-window.txt" ] || fail "PowerShell was started again for a later window"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
