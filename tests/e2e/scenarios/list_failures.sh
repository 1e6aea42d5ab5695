# -list with a manifest that does not validate shows the validation text; with no server the connection text
# with the last fetch error, as the log has it.
serve "$FIXTURES"
run_installer -list -manifest "$BASE_URL/bad-manifest.json"
expect_rc 1
expect_exact out "[실패] 설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.
"
run_installer -list -manifest "$(closed_url)"
expect_rc 1
expect_in out "[실패] 서버에 연결하지 못했습니다: "
last=$(grep '^설치 정보를 받지 못했습니다(' "$LOG" | tail -n1 | sed 's/^[^)]*): //')
[ -n "$last" ] || fail "no fetch failure in the log"
expect_exact out "[실패] 서버에 연결하지 못했습니다: $last
"
