# No manifest server answers: every URL is tried and logged, and the player reads the connection text.
url=$(closed_url)
run_installer -batch -manifest "$url"
expect_rc 1
expect_in out "[오류: 설치 실패]
서버에 연결하지 못했습니다.
인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.

자세한 내용: TavoroInstaller.log"
expect_in "$LOG" "설치 정보 받는 중: $url"
expect_in "$LOG" "설치 정보를 받지 못했습니다($url): "
expect_in "$LOG" "설치 정보 받는 중: http://127.0.0.1:8110/manifest.json"
expect_in "$LOG" "연결 실패 상세: "
