# No launcher on the PC: batch mode can only take the manual entry, which has no folder, and says so.
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
폴더를 선택하지 않았습니다.

자세한 내용: TavoroInstaller.log
"
expect_in "$LOG" "대상: 직접 지정 ()"
