# A batch install into an existing Prism Launcher instance of the server's Minecraft version without a loader:
# the Fabric component is added to its component list with the launcher's own members kept, the files land in
# the game folder the launcher plays from (minecraft, though a stale .minecraft is there too), and a Forge
# instance is shown as blocked and left alone.
sample_server
PRISM="$ROAMING/PrismLauncher"
inst="$PRISM/instances/바닐라 1.21.1"
forge="$PRISM/instances/Forge 1.21.1"
mkdir -p "$inst/minecraft" "$inst/.minecraft" "$forge/minecraft"
cat >"$inst/mmc-pack.json" <<'JSON'
{
    "components": [
        {
            "cachedName": "LWJGL 3",
            "cachedVersion": "3.3.3",
            "cachedVolatile": true,
            "dependencyOnly": true,
            "uid": "org.lwjgl3",
            "version": "3.3.3"
        },
        {
            "cachedName": "Minecraft",
            "cachedRequires": [
                {
                    "suggests": "3.3.3",
                    "uid": "org.lwjgl3"
                }
            ],
            "cachedVersion": "1.21.1",
            "important": true,
            "uid": "net.minecraft",
            "version": "1.21.1"
        }
    ],
    "formatVersion": 1
}
JSON
printf '[General]\nConfigVersion=1.2\nInstanceType=OneSix\nname=바닐라 1.21.1\n' >"$inst/instance.cfg"
cat >"$forge/mmc-pack.json" <<'JSON'
{
    "components": [
        {"cachedName": "Minecraft", "important": true, "uid": "net.minecraft", "version": "1.21.1"},
        {"cachedName": "Forge", "uid": "net.minecraftforge", "version": "52.0.16"}
    ],
    "formatVersion": 1
}
JSON
cp "$forge/mmc-pack.json" "$SANDBOX/forge-pack.json"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "[설치 완료]
설치 위치: Prism Launcher — [바닐라 1.21.1]

타보로 서버 준비가 끝났습니다.

Prism Launcher에 [바닐라 1.21.1]이 준비되었습니다.
런처를 열고 [바닐라 1.21.1]을 선택하여 플레이하시면 됩니다.
"

expect_exact "$inst/minecraft/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$inst/minecraft/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$inst/minecraft/config/tavoro.json" '{"welcome": "타보로"}'
[ -z "$(ls -A "$inst/.minecraft")" ] || fail "files went into .minecraft, where the launcher doesn't play"
[ -z "$(find "$inst" -maxdepth 1 -name 'mmc-pack.json*.tmp')" ] || fail "the temporary component list was left behind"
python3 - "$inst/mmc-pack.json" <<'PY' || fail "mmc-pack.json did not get the Fabric component"
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
assert text.startswith('{\n    "formatVersion": 1,\n    "components": [\n'), text
pack = json.loads(text)
uids = [c["uid"] for c in pack["components"]]
assert uids == ["org.lwjgl3", "net.minecraft", "net.fabricmc.fabric-loader"], uids
assert pack["components"][2] == {"uid": "net.fabricmc.fabric-loader", "version": "0.16.10"}, pack
mc = pack["components"][1]
assert mc["cachedRequires"] == [{"suggests": "3.3.3", "uid": "org.lwjgl3"}] and mc["important"] is True, mc
assert pack["components"][0]["dependencyOnly"] is True, pack
PY
cmp -s "$SANDBOX/forge-pack.json" "$forge/mmc-pack.json" || fail "the Forge instance's component list changed"
[ ! -e "$forge/minecraft/mods" ] || fail "the Forge instance got a mods folder"
expect_exact "$inst/instance.cfg" "$(printf '[General]\nConfigVersion=1.2\nInstanceType=OneSix\nname=바닐라 1.21.1\n')
"

expect_in "$LOG" "  참고: Prism Launcher의 [Forge 1.21.1]은 마크 1.21.1 / net.minecraftforge라 설치 불가로 표시합니다 (그대로 보존)"
expect_in "$LOG" "대상: Prism Launcher ("
expect_in "$LOG" "  설치     mods/tavoro-core-1.0.0.jar
  설치     mods/tavoro-map-2.3.jar
  설치     config/tavoro.json
"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0 / 서버목록 false"
