# A manifest that does not validate: the validation text with the log pointer, exit code 1.
serve "$FIXTURES"
run_installer -batch -manifest "$BASE_URL/bad-manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.

자세한 내용: TavoroInstaller.log
"
expect_in "$LOG" "[실패] 설치 정보가 잘못되었습니다(게임 버전 없음)."
