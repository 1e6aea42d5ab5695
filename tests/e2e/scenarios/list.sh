# -list prints the candidates (here only the manual entry: the home folder has no launcher) and ends with 0.
serve "$FIXTURES"
run_installer -list -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact out "마크 1.21.1 / Fabric 0.16.10 기준

후보 1개
  1) 직접 지정 — 내 게임 폴더를 직접 알려주기
     목록에 내 런처가 없을 때

"
expect_in "$LOG" "설치 정보 받는 중: $BASE_URL/manifest.json"
