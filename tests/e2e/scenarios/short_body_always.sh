# A file that always arrives short of its declared size is never placed: the player's old file stays, nothing
# is left in the game folder, and the text names the cut, not the antivirus.
official_launcher
site_file tavoro-core-1.0.0.jar "core mod 1.0.0"
serve "$SITE"
serve_flaky
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [{"path": "mods/tavoro-core-1.0.0.jar", "url": "'"$FLAKY_URL"'/broken/tavoro-core-1.0.0.jar", "size": 14}]
}'
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
mkdir -p "$game/mods"
printf 'old version' >"$game/mods/tavoro-core-1.0.0.jar"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
파일을 받지 못했습니다: mods/tavoro-core-1.0.0.jar
연결이 끊겼습니다

자세한 내용: TavoroInstaller.log"
expect_not_in out "백신"
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "old version"
expect_in "$LOG" "  실패     mods/tavoro-core-1.0.0.jar: 연결이 끊겼습니다 (7 / 14바이트)"
[ -z "$(find "$game" -name '*.part')" ] || fail "a .part file was left behind"
