# A first batch install into the official launcher's create-new profile: the Fabric version file, the profile,
# the server's files in the new game folder, and the summary a player reads.
official_launcher
sample_server
# A run killed while it replaced the profile file left its temporary file beside it.
profiles_leftover="$MINECRAFT/launcher_profiles.json.tavoro-0123456789ab.tmp"
printf '{"profiles": {' >"$profiles_leftover"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
[ ! -e "$profiles_leftover" ] || fail "the killed run's temporary profile file stayed"
expect_in out "[설치 완료]
설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]

타보로 서버 준비가 끝났습니다.

마인크래프트 공식 런처에 [Tavoro 1.21.1]이 준비되었습니다.
런처를 열고 [Tavoro 1.21.1]을 선택하여 플레이하시면 됩니다.

사용하던 다른 모드는 변경하지 않았습니다.
"
expect_in out "설치 확인: 파일 3개가 올바르게 설치되어 있습니다."
expect_in out " 100%  완료"

game="$MINECRAFT/tavoro/Tavoro 1.21.1"
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$game/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$game/config/tavoro.json" '{"welcome": "타보로"}'
[ ! -e "$game/mods/forge-only.jar" ] || fail "an entry for another loader was installed"
version=fabric-loader-0.16.10-1.21.1
cmp -s "$FIXTURES/fabric-meta/v2/versions/loader/1.21.1/0.16.10/profile/json" \
  "$MINECRAFT/versions/$version/$version.json" || fail "the version file is not the service's document"
python3 - "$MINECRAFT/launcher_profiles.json" "$version" <<'PY' || fail "launcher_profiles.json lacks the profile"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
p = doc["profiles"]["tavoro-Tavoro 1.21.1"]
assert p["name"] == "Tavoro 1.21.1" and p["type"] == "custom" and p["lastVersionId"] == sys.argv[2], p
assert p["gameDir"].endswith("Tavoro 1.21.1") and "created" in p and "lastUsed" in p, p
assert doc["profiles"]["d4e5f6"]["icon"] == "Furnace" and doc["settings"]["keepLauncherOpen"] is False
PY

expect_in "$LOG" "타보로 설치 프로그램 시작 ("
expect_in "$LOG" "설치 정보 받는 중: $BASE_URL/manifest.json
서버: 타보로 서버 / 마크 1.21.1 / Fabric 0.16.10
파일 4개
"
expect_not_in "$LOG" "받지 못했습니다"
expect_in "$LOG" "  참고: 공식 런처의 [Forge]는 1.20.1-forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)"
expect_in "$LOG" "대상: 마인크래프트 공식 런처 ("
expect_in "$LOG" "  설치     mods/tavoro-core-1.0.0.jar
  설치     mods/tavoro-map-2.3.jar
  설치     config/tavoro.json
"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0 / 서버목록 false"
expect_not_in "$LOG" "최신 버전 확인 중..."
