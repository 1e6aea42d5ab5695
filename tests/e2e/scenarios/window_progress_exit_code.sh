# Window mode where the progress window shows the result page but then exits with code 5: the result is not
# taken as seen, and the summary goes to the message box ("설치 완료"), which the native build writes to
# standard error and wine returns from at once.
official_launcher
sample_server
fake_powershell "when:TAVORO_DATA;out:0;when:TAVORO_STATUS;status:@$SANDBOX/records@;result;exit:5"
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in "$LOG" "  진행 창이 결과를 보여 주지 못해 메시지 상자로 알립니다 (종료 코드 5)"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
if [ "$KIND" != wine ]; then expect_in err "[설치 완료]"; fi
