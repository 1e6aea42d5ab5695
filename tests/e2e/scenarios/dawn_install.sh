# A batch install into a Dawn profile of a sync group: the mods into the profile's own mods folder and again
# into its .minecraft mods folder, the other files into the group's shared game folder, and the server's key
# bindings added to Dawn's options file (not to an options.txt) without changing the player's settings.
dawn="$ROAMING/.dawn"
profile="$dawn/profiles/5b1f0c2e-tavoro"
group="$dawn/auto-sync/groups/g1"
mkdir -p "$profile/.minecraft" "$group/feather" "$dawn/profiles/forge-profile"
cat >"$profile/profile.json" <<'JSON'
{
  "schemaVersion": 3,
  "profile": {
    "id": "5b1f0c2e-tavoro",
    "name": "타보로",
    "icon": "grass",
    "minecraftVersion": "1.21.1",
    "loader": {"kind": "fabric", "version": "0.16.10"},
    "createdAt": 1718000000000,
    "settings": {
      "memory": {"min": 1024, "max": 4096},
      "autoSyncMembership": {"kind": "member", "groupId": "g1"},
      "fullscreen": false
    }
  }
}
JSON
cat >"$dawn/profiles/forge-profile/profile.json" <<'JSON'
{"profile": {"id": "forge-profile", "name": "", "minecraftVersion": "1.20.1", "loader": {"kind": "forge"}}}
JSON
printf 'version:3955\nkey_key.inventory:key.keyboard.e\nfov:0.5\n' >"$group/feather/mc_options_v2.txt"

site_file tavoro-core-1.0.0.jar "core mod 1.0.0"
site_file tavoro.json '{"welcome": "타보로"}'
site_file options.txt $'key_key.inventory:key.keyboard.i\nkey_tavoro.map:key.keyboard.m\n'
serve "$SITE"
write_manifest '{
  "name": "타보로 서버",
  "minecraft": "1.21.1",
  "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [
    {"path": "mods/tavoro-core-1.0.0.jar", "url": "@BASE@/files/tavoro-core-1.0.0.jar", "sha256": "'"$(sha256_of tavoro-core-1.0.0.jar)"'"},
    {"path": "config/tavoro.json", "url": "@BASE@/files/tavoro.json", "overwrite": "once"},
    {"path": "options.txt", "url": "@BASE@/files/options.txt", "sha256": "'"$(sha256_of options.txt)"'"}
  ]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 위치: Dawn (구 Feather) — [타보로]"

expect_exact "$profile/private-game-content/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$profile/.minecraft/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$group/config/tavoro.json" '{"welcome": "타보로"}'
[ ! -e "$profile/.minecraft/config" ] || fail "only mods belong in the other mods folder"
[ ! -e "$group/mods" ] || fail "the group's shared folder got a mods folder"
[ ! -e "$group/options.txt" ] || fail "the key bindings went to options.txt instead of Dawn's options file"
expect_exact "$group/feather/mc_options_v2.txt" 'version:3955
key_key.inventory:key.keyboard.e
fov:0.5
key_tavoro.map:key.keyboard.m
'
[ ! -e "$dawn/profiles/forge-profile/.minecraft" ] || fail "the blocked profile was changed"

sep=/
[ "$KIND" = wine ] && sep='\'
expect_in "$LOG" "  참고: Dawn의 [forge-profile]은 마크 1.20.1 / forge라 설치 불가로 표시합니다 (그대로 보존)"
expect_in "$LOG" "  참고: Dawn 의 [타보로] 게임 폴더 "
expect_in "$LOG" "${sep}auto-sync${sep}groups${sep}g1 · 모드 폴더 "
expect_in "$LOG" "${sep}5b1f0c2e-tavoro${sep}private-game-content${sep}mods
"
expect_in "$LOG" "  참고: Dawn 의 [타보로] 다른 모드 폴더 "
expect_in "$LOG" "${sep}5b1f0c2e-tavoro${sep}.minecraft${sep}mods 도 같이 맞춥니다"
expect_in "$LOG" "다른 모드 폴더도 맞춥니다: "
expect_in "$LOG" "  덧붙임   "
