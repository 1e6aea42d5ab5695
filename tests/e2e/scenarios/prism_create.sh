# A batch install into a Prism Launcher without instances of its own: the create-new entry (ahead of the official
# launcher's) creates the server's instance with the two components and its settings file, and the files land in
# its game folder; the official launcher's profiles stay as they were.
official_launcher
cp "$MINECRAFT/launcher_profiles.json" "$SANDBOX/profiles.json"
sample_server
PRISM="$ROAMING/PrismLauncher"
mkdir -p "$PRISM/instances"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "[설치 완료]
설치 위치: Prism Launcher — [Tavoro 1.21.1]

타보로 서버 준비가 끝났습니다.

Prism Launcher에 [Tavoro 1.21.1]이 준비되었습니다.
런처를 열고 [Tavoro 1.21.1]을 선택하여 플레이하시면 됩니다.
"

inst="$PRISM/instances/Tavoro 1.21.1"
expect_exact "$inst/minecraft/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$inst/minecraft/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$inst/minecraft/config/tavoro.json" '{"welcome": "타보로"}'
expect_exact "$inst/mmc-pack.json" '{
    "formatVersion": 1,
    "components": [
        {
            "important": true,
            "uid": "net.minecraft",
            "version": "1.21.1"
        },
        {
            "uid": "net.fabricmc.fabric-loader",
            "version": "0.16.10"
        }
    ]
}'
expect_exact "$inst/instance.cfg" "InstanceType=OneSix
name=Tavoro 1.21.1
"
cmp -s "$SANDBOX/profiles.json" "$MINECRAFT/launcher_profiles.json" || fail "the official launcher's profiles changed"
[ ! -e "$MINECRAFT/tavoro" ] || fail "the official launcher got a game folder too"

expect_in "$LOG" "대상: Prism Launcher ("
expect_in "$LOG" "  설치     mods/tavoro-core-1.0.0.jar
  설치     mods/tavoro-map-2.3.jar
  설치     config/tavoro.json
"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0 / 서버목록 false"
