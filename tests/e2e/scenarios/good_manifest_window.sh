# Without -batch the result goes to a message box (the native build's stand-in writes it to standard error).
serve "$FIXTURES"
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 0
[ "$KIND" = wine ] || expect_in err "[설치 완료]
타보로 서버 설치 정보를 확인했습니다."
expect_not_in out "[설치 완료]"
expect_in "$LOG" "파일 2개"
