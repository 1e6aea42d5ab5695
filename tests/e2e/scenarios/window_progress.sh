# Window mode with a stand-in PowerShell playing the chooser and the progress window: the chooser's answer picks
# the official launcher's create-new row, every step of the install reaches the progress window through the
# status file, it shows the result page, and no message box follows.
official_launcher
sample_server
record="$SANDBOX/status-records"
fake_powershell "when:TAVORO_DATA;out:0;when:TAVORO_STATUS;status:@$record@;result"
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
expect_in "$LOG" "첫 화면을 띄웁니다 (후보 3개)"
expect_not_in "$LOG" "[창 오류]"
expect_not_in err "[설치 완료]"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
