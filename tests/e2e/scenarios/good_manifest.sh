# A valid manifest: the batch run logs the server line and the file count beside the executable and ends with 0.
serve "$FIXTURES"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "[설치 완료]"
expect_in out "타보로 서버 설치 정보를 확인했습니다."
expect_in "$LOG" "타보로 설치 프로그램 시작 ("
expect_in "$LOG" "타보로 설치"
expect_in "$LOG" "설치 정보 받는 중: $BASE_URL/manifest.json
서버: 타보로 서버 / 마크 1.21.1 / Fabric 0.16.10
파일 2개
"
expect_not_in "$LOG" "받지 못했습니다"
