# No manifest server answers: every URL is tried, three more times each with the waits between the tries taken,
# each failure logged, and the player reads the connection text.
url=$(closed_url)
fallback=http://127.0.0.1:8110/manifest.json
started=$(date +%s%N)
run_installer -batch -manifest "$url"
took_ms=$((($(date +%s%N) - started) / 1000000))
expect_rc 1
expect_in out "[오류: 설치 실패]
서버에 연결하지 못했습니다.
인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.

자세한 내용: TavoroInstaller.log"
expect_in "$LOG" "연결 실패 상세: "
python3 - "$LOG" "$url" "$fallback" <<'PY' || fail "the addresses were not tried in order, each three more times"
import sys
log, urls = open(sys.argv[1], encoding="utf-8").read().split("\n"), sys.argv[2:]
steps = [line for line in log if line.startswith(("설치 정보", "  다시 시도"))]
expected = []
for u in urls:
    expected += [f"설치 정보 받는 중: {u}", *(f"  다시 시도 {u} ({n}/3): " for n in (1, 2, 3)),
                 f"설치 정보를 받지 못했습니다({u}): "]
sys.exit(0 if len(steps) == len(expected) and all(map(str.startswith, steps, expected)) else 1)
PY
# Before the retries of each address it waits 1 s, 2 s and 4 s, less a fifth at most, times the build's scale.
least_ms=$(python3 -c "print(int(2 * 7000 * 0.8 * ${TAVORO_RETRY_WAIT_SCALE:-1}))")
[ "$took_ms" -ge "$least_ms" ] || fail "the run took $took_ms ms, less than the $least_ms ms of waits before its retries"
