# -list with a manifest that does not validate shows the validation text; with no server the connection text.
serve "$FIXTURES"
run_installer -list -manifest "$BASE_URL/bad-manifest.json"
expect_rc 1
expect_exact out "[실패] 설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.
"
run_installer -list -manifest "$(closed_url)"
expect_rc 1
expect_exact out "[실패] 서버에 연결하지 못했습니다.
인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.
"
