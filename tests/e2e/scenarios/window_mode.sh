# Without -batch the player is asked (here through the yes/no boxes offered when the card window can't be
# shown: there is no PowerShell, or under wine only its stub) and the result comes in a message box; the native
# build's stand-in writes boxes to standard error.
official_launcher
sample_server
STDIN_TEXT=$'y\n'
run_installer -manifest "$BASE_URL/manifest.json"
expect_in "$LOG" "첫 화면을 띄웁니다 (후보 3개)"
expect_in "$LOG" "[창 오류] 첫 화면을 띄우지 못했습니다: "
if [ "$KIND" = native ]; then
  expect_rc 0
  expect_in err "[타보로 설치]
[추천] 마인크래프트 공식 런처 — 새로 만들기 (Tavoro 1.21.1)

이것을 선택할까요?"
  expect_in err "[설치 완료]
설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]"
  expect_not_in out "[설치 완료]"
fi
