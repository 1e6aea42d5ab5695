# Running again with nothing new: every file is checked and kept, and the player is told it is up to date.
# What a run killed in the middle left behind is cleaned up on the way; files of other programs stay.
official_launcher
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
leftovers=("$game/mods/tavoro-core-1.0.0.jar.tavoro-0123456789ab.part" "$game/servers.dat.tavoro-0123456789ab.tmp"
  "$game/config/tavoro.json.tavoro-abcdefabcdef.part")
for f in "${leftovers[@]}"; do printf 'half' >"$f"; done
printf 'a download of another program' >"$game/mods/their.jar.part"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
for f in "${leftovers[@]}"; do
  [ ! -e "$f" ] || fail "a killed run's temporary file stayed: $f"
  expect_in "$LOG" "  제거     $(program_path "$f") (끝나지 못한 설치가 남긴 임시 파일)"
done
expect_exact "$game/mods/their.jar.part" 'a download of another program'
expect_in out "[설치 완료]
설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]

이미 최신 상태입니다.

파일 3개를 확인했으며 모두 서버와 일치합니다.
마인크래프트 공식 런처에서 [Tavoro 1.21.1]을 선택하여 바로 접속하시면 됩니다.
"
expect_in out "설치 확인: 파일 3개가 올바르게 설치되어 있습니다."
expect_in "$LOG" "  최신     mods/tavoro-core-1.0.0.jar
  최신     mods/tavoro-map-2.3.jar
  건너뜀   config/tavoro.json (이미 있음)
"
