# Window mode where the information takes three seconds and the chooser's PowerShell six more to show: the
# player cancels the held wait window while the chooser starts (Escape on the virtual screen), and although the
# chooser then answers with a row, the run ends as a cancel (Enter closes the cancel's box).
only_under wine "the native build has no wait window"
official_launcher
sample_server
serve_flaky
cp "$SITE/manifest.json" "$SITE/files/manifest.json"
WINE_OPTS=(--path "$FAKE_PS_DIR" --env "TAVORO_FAKE_PS=when:TAVORO_DATA;sleep:6000;shown;out:0"
  --display "$SANDBOX/screen.png" --after 5.5
  --keys "Escape shift shift shift shift shift shift shift shift shift shift shift shift shift shift Return Return")
run_installer -manifest "$FLAKY_URL/late/3000/manifest.json"
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_wait_cancel_handover.png"; }
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 352,344,320,70 || fail "no wait window"
expect_rc 1
expect_in "$LOG" "서버: 타보로 서버 / 마크 1.21.1 / Fabric 0.16.10"
expect_in "$LOG" "설치가 취소되었습니다."
expect_not_in "$LOG" "대상: "
