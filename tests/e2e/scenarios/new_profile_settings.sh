# A new profile's fresh game folder starts with the player's own settings from the official launcher's main
# game folder, then gets the server's missing key bindings; the player's file is only read.
official_launcher
players=$'version:3955\r\nlang:ko_kr\r\nkey_key.inventory:key.keyboard.i\r\nrenderDistance:8\r\n'
printf '%s' "$players" >"$MINECRAFT/options.txt"
site_file options.txt $'key_key.inventory:key.keyboard.e\nkey_key.tavoro.menu:key.keyboard.m\n'
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [{"path": "options.txt", "url": "@BASE@/files/options.txt"}]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
expect_exact "$game/options.txt" "${players}key_key.tavoro.menu:key.keyboard.m"$'\r\n'
expect_exact "$MINECRAFT/options.txt" "$players"
expect_in "$LOG" "  설정     options.txt: 플레이어의 설정에서 시작 ($(program_path "$MINECRAFT/options.txt"))"

# The profile's folder has its own settings now: the next run leaves them to the player.
printf 'lang:en_us\r\n' >"$MINECRAFT/options.txt"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact "$game/options.txt" "${players}key_key.tavoro.menu:key.keyboard.m"$'\r\n'
expect_not_in "$LOG" "플레이어의 설정에서 시작"
