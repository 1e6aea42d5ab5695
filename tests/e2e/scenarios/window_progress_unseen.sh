# Window mode where the progress window's PowerShell starts but never shows its window and never ends (security
# software holding it): after the 45-second deadline it is ended, and the progress window of the system's own
# controls takes over and shows the result page (under wine on a virtual screen, Enter closes it). The install
# ends within about a minute, with no message box after the page.
only_under wine "the system's own progress window exists only on Windows"
official_launcher
sample_server
WINE_OPTS=(--path "$FAKE_PS_DIR" --env "TAVORO_FAKE_PS=when:TAVORO_DATA;shown;out:0;when:TAVORO_STATUS;sleep:110000"
  --display "$SANDBOX/screen.png" --after 56 --keys "Return shift shift Return")
run_installer -manifest "$BASE_URL/manifest.json"
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_progress_unseen.png"; }
# The picture is taken 56 s after the program started (wine-run counts from there, not from waiting for the
# screen): the result page is on it, so the install ended within about a minute.
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 352,300,320,160 || fail "no result page"
expect_rc 0
expect_in "$LOG" "[창 오류] 진행 창을 띄우지 못했습니다: 창이 45초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)"
expect_in "$LOG" "  대신 Windows 기본 창으로 보여 줍니다"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
