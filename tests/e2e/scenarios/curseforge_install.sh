# A batch install into a CurseForge instance: the server's files in the instance folder, which is its game
# folder, a Forge instance beside it left alone and noted, and the summary naming the instance.
instances="$PLAYER_HOME/curseforge/minecraft/Instances"
pack="$instances/타보로 팩"
mkdir -p "$pack" "$instances/Forge Pack/mods"
cat >"$pack/minecraftinstance.json" <<'JSON'
{
  "baseModLoader": {
    "forgeVersion": "0.16.10",
    "name": "fabric-0.16.10-1.21.1",
    "type": 4,
    "downloadUrl": "https://example.invalid/fabric-0.16.10-1.21.1.json",
    "installMethod": 1,
    "latest": false,
    "recommended": false,
    "minecraftVersion": "1.21.1"
  },
  "isUnlocked": true,
  "javaArgsOverride": null,
  "lastPlayed": "2024-06-02T10:00:00.0000000Z",
  "playedCount": 2,
  "manifest": null,
  "installedAddons": [],
  "name": "타보로 팩",
  "gameVersion": "1.21.1",
  "allocatedMemory": 4096
}
JSON
cat >"$instances/Forge Pack/minecraftinstance.json" <<'JSON'
{"baseModLoader": {"name": "forge-47.2.0", "type": 1}, "name": "Forge Pack", "gameVersion": "1.20.1",
 "installedAddons": [{"addonID": 1, "installedFile": {"fileName": "jei.jar"}}]}
JSON
printf 'forge jar' >"$instances/Forge Pack/mods/jei.jar"
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 위치: CurseForge — [타보로 팩]"
expect_in out "CurseForge에 [타보로 팩]이 준비되었습니다."

expect_exact "$pack/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$pack/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$pack/config/tavoro.json" '{"welcome": "타보로"}'
[ ! -e "$pack/mods/forge-only.jar" ] || fail "an entry for another loader was installed"
[ "$(ls "$instances/Forge Pack/mods")" = jei.jar ] || fail "the Forge instance was changed"

expect_in "$LOG" "  참고: CurseForge의 [Forge Pack]은 마크 1.20.1 / forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)"
# Under wine the folders are logged as Windows paths.
sep=/
[ "$KIND" = wine ] && sep='\'
expect_in "$LOG" "대상: CurseForge ("
expect_in "$LOG" "${sep}minecraft${sep}Instances${sep}타보로 팩)
"
expect_in "$LOG" "${sep}minecraft${sep}Instances${sep}타보로 팩
"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0 / 서버목록 false"
