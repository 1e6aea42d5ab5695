# Projects hosted on Modrinth are resolved at install time to their newest release for the server's versions
# and installed with the digests the API gives.
official_launcher
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "modrinth": [{"project": "tavoro-chat"}, {"project": "tavoro-maps", "dir": "mods/maps", "overwrite": "once"}]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
cmp -s "$FIXTURES/modrinth/files/tavoro-chat-1.2.jar" "$game/mods/tavoro-chat-1.2.jar" || fail "the release was not installed"
cmp -s "$FIXTURES/modrinth/files/tavoro-maps-3.0.jar" "$game/mods/maps/tavoro-maps-3.0.jar" || fail "dir was not honoured"
expect_in "$LOG" "최신 버전 확인 중..."
expect_in "$LOG" "  자동 해석 tavoro-chat -> mods/tavoro-chat-1.2.jar"
expect_in "$LOG" "  자동 해석 tavoro-maps -> mods/maps/tavoro-maps-3.0.jar"
expect_in "$LOG" "파일 2개"
