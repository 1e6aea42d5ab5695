# What the player reads when no address gives a manifest: the text says what happened at the address that came
# furthest, never an address or a client's English. -list shows the last fetch error itself, for diagnosis.
serve "$FIXTURES"
serve_flaky
while IFS='|' read -r url text; do
  run_installer -batch -manifest "$url"
  expect_rc 1
  expect_in out "[오류: 설치 실패]
${text//\\n/$'\n'}

자세한 내용: TavoroInstaller.log"
  expect_not_in out "http"
done <<ROWS
$BASE_URL/bad-manifest.json|설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.
$FLAKY_URL/page|설치 정보 대신 다른 웹 페이지를 받았습니다.\n공용 와이파이나 PC방이라면 인터넷 로그인 페이지가 떠 있는지 확인해 주세요.
$FLAKY_URL/huge|설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.
$FLAKY_URL/loop|설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.
$FLAKY_URL/to-file|설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.
$FLAKY_URL/not-http|설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.
$BASE_URL/no-such-manifest.json|설치 서버에 문제가 있습니다 (HTTP 404).\n잠시 후 다시 실행해 주세요.
$(closed_url)|서버에 연결하지 못했습니다.\n인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.
ROWS

# The last address tried is the build's fallback, where nothing listens: its error is the one shown.
run_installer -list -manifest "$BASE_URL/no-such-manifest.json"
expect_rc 1
expect_in out "[실패] 서버에 연결하지 못했습니다: "
[ "$(wc -l <"$SANDBOX/out")" -eq 1 ] || fail "-list printed more than its one failure line"
expect_in "$LOG" "설치 정보를 받지 못했습니다($BASE_URL/no-such-manifest.json): HTTP 404 ($BASE_URL/no-such-manifest.json)"
