# The official launcher runs while a new profile is to be added: before its profile file changes, the player is
# asked to close it (the launcher would write its own copy back), and 취소 ends the run with nothing changed.
# A stand-in launcher program starts the installer, so the installer runs while it is in the process list.
only_under wine "only Windows runs the official launcher"
official_launcher
sample_server
cp "$MINECRAFT/launcher_profiles.json" "$SANDBOX/profiles.before"
fake_powershell "when:TAVORO_DATA;out:0"
# The question is up after the install information and the chooser; Escape is 취소, and a second Escape or a
# Return closes the cancel notice (a question that came late takes the second Escape).
WINE_OPTS+=(--display "$SANDBOX/screen.png" --korean --after 10 --keys "Escape shift shift Escape shift shift Return Return")
set +e
invoke_installer "$TAVORO_FAKE_LAUNCHER" "$SANDBOX/out" "$SANDBOX/err" "$(windows_path "$EXE")" \
  -manifest "$BASE_URL/manifest.json"
RC=$?
set -e
[ -z "${TAVORO_SCREENS:-}" ] || { mkdir -p "$TAVORO_SCREENS" && cp "$SANDBOX/screen.png" "$TAVORO_SCREENS/e2e_launcher_running.png"; }
bash "$(dirname "$SCENARIO")/../../screen_check.sh" "$SANDBOX/screen.png" 345,335,330,95 || fail "no question box"
expect_rc 1
expect_in "$LOG" "마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다"
expect_in "$LOG" "설치가 취소되었습니다."
expect_not_in "$LOG" "Fabric 로더와 프로파일 준비 중..."
cmp -s "$SANDBOX/profiles.before" "$MINECRAFT/launcher_profiles.json" || fail "the profile file changed after 취소"
[ ! -e "$MINECRAFT/tavoro" ] || fail "a game folder was made after 취소"

# In batch mode nobody is asked: a warning is logged and the install goes on.
WINE_OPTS=()
set +e
invoke_installer "$TAVORO_FAKE_LAUNCHER" "$SANDBOX/out" "$SANDBOX/err" "$(windows_path "$EXE")" -batch \
  -manifest "$BASE_URL/manifest.json"
RC=$?
set -e
expect_rc 0
expect_in "$LOG" "  경고     마인크래프트 런처가 켜져 있습니다: 런처가 바꾼 설정을 되돌릴 수 있습니다"
expect_in "$LOG" "완료. 설치 3 / "
