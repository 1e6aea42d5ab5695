# Window mode with a stand-in PowerShell playing the progress window: every step of the install reaches it
# through the status file, it shows the result page, and no message box follows. The player answers the
# chooser's yes/no box (the stand-in box on the native build, Enter on a virtual screen under wine).
official_launcher
sample_server
record="$SANDBOX/status-records"
if [ "$KIND" = wine ]; then
  WINE_OPTS=(--path "$FAKE_PS_DIR" --env "TAVORO_FAKE_PS=status:$(windows_path "$record")"
             --display "$SANDBOX/screen.png" --after 2 --keys "Return Return Return Return Return Return")
else
  NATIVE_PATH=$FAKE_PS_DIR
  export TAVORO_FAKE_PS="status:$record"
  STDIN_TEXT=$'y\n'
fi
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 0
# The window sees the latest record whenever it looks: progress records with rising percentages, the result last.
python3 - "$record" <<'PY' || fail "the progress window did not see the install's records in order"
import sys
records = [r for r in open(sys.argv[1], encoding="utf-8").read().split("\x1e") if r]
percents = [int(r.split("|")[1]) for r in records if r.startswith("P|")]
assert percents and percents == sorted(percents), percents
assert records[-1].startswith("D\n설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]"), records[-1]
PY
expect_not_in err "[설치 완료]"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
