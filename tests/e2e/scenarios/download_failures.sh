# What a player reads when files can't be had: a missing file names the path and the cause, the address and
# the technical text go to the log, and nothing of the update is placed. A manifest host that answers with an
# HTTP error says the server has a problem.
official_launcher
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
game="$MINECRAFT/tavoro/Tavoro 1.21.1"

sample_server "core mod 1.0.1"
sed -i "s|@BASE@/files/tavoro-map-2.3.jar|$BASE_URL/files/gone.jar|; s|$BASE_URL/files/tavoro-map-2.3.jar|$BASE_URL/files/gone.jar|" \
  "$SITE/manifest.json"
rm "$game/mods/tavoro-map-2.3.jar"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
파일을 받지 못했습니다: mods/tavoro-map-2.3.jar
서버에 파일이 없습니다 (HTTP 404)
관리자에게 알려 주세요."
expect_not_in out "http://"
expect_in "$LOG" "  실패     mods/tavoro-map-2.3.jar: HTTP 404 ($BASE_URL/files/gone.jar)"
# The core mod arrived before the failure but was not placed.
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
[ -z "$(find "$game" -name '*.part')" ] || fail "a .part file was left behind"

run_installer -batch -manifest "$BASE_URL/no-such-manifest.json"
expect_rc 1
expect_in out "설치 서버에 문제가 있습니다 (HTTP 404).
잠시 후 다시 실행해 주세요."
