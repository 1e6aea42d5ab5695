# A batch install into a OneClient cluster that plays from a shared group folder: the mods into the cluster's own
# mods folder, the other files into the group folder; an optional manifest mod that OneClient's enabled bundle
# already brings into the cluster is left out, with its reason in the log, and counted as not a target by the
# install check. A Forge cluster is shown as blocked and left untouched.
oneclient="$ROAMING/Polyfrost/OneClient"
cluster="$oneclient/clusters/tavoro-1.21.1"
mkdir -p "$cluster" "$oneclient/clusters/forge" "$oneclient/bundles"
printf ' pvp \n' >"$cluster/.shared_group"
printf '{"theme": "dark", "global_game_settings": {"launch_args": ""}}' >"$oneclient/settings.json"
python3 - "$oneclient" <<'PY'
import json, sqlite3, sys, zipfile
root = sys.argv[1]
with zipfile.ZipFile(root + "/bundles/essentials.mrpack", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("modrinth.index.json", json.dumps({"formatVersion": 1, "name": "Essentials", "enabled": True,
        "files": [{"id": "AANobbMI", "enabled": True, "path": "mods/sodium.jar"}]}))
db = sqlite3.connect(root + "/user_data.db")
db.executescript("""
CREATE TABLE setting_profiles (name TEXT PRIMARY KEY, launch_args TEXT);
CREATE TABLE clusters (id INTEGER PRIMARY KEY, name TEXT, folder_name TEXT, mc_version TEXT, mc_loader INTEGER,
  mc_loader_version TEXT, kind INTEGER, setting_profile_name TEXT, takes_bundles INTEGER);
CREATE TABLE cluster_artifacts (cluster_id INTEGER, hash TEXT, enabled INTEGER);
CREATE TABLE provider_releases (hash TEXT, project_id TEXT);
CREATE TABLE cluster_bundle_choices (cluster_id INTEGER, bundle_name TEXT, accepted INTEGER);
CREATE TABLE cluster_bundle_overrides (cluster_id INTEGER, bundle_name TEXT, package_id TEXT, override_type TEXT);
CREATE TABLE bundles (name TEXT, disk_path TEXT, mc_version TEXT, mc_loader INTEGER, hidden INTEGER);
INSERT INTO clusters VALUES (1, '타보로 1.21.1', 'tavoro-1.21.1', '1.21.1', 4, '0.16.10', 0, NULL, 0);
INSERT INTO clusters VALUES (2, 'Forge', 'forge', '1.20.1', 1, '47.2.0', 1, NULL, 0);
INSERT INTO bundles VALUES ('Essentials', 'bundles\\essentials.mrpack', '1.21.1', 4, 0);
""")
db.commit()
db.close()
PY

site_file tavoro-core-1.0.0.jar "core mod 1.0.0"
site_file tavoro.json '{"welcome": "타보로"}'
serve "$SITE"
write_manifest '{
  "name": "타보로 서버",
  "minecraft": "1.21.1",
  "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [
    {"path": "mods/tavoro-core-1.0.0.jar", "url": "@BASE@/files/tavoro-core-1.0.0.jar", "sha256": "'"$(sha256_of tavoro-core-1.0.0.jar)"'"},
    {"path": "mods/sodium-0.6.0.jar", "url": "@BASE@/data/AANobbMI/versions/v1/sodium-0.6.0.jar", "overwrite": "optional"},
    {"path": "config/tavoro.json", "url": "@BASE@/files/tavoro.json", "overwrite": "once"}
  ]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 위치: OneClient — [타보로 1.21.1]"

group="$oneclient/shared/pvp"
expect_exact "$cluster/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$group/config/tavoro.json" '{"welcome": "타보로"}'
[ ! -e "$cluster/mods/sodium-0.6.0.jar" ] || fail "the mod OneClient's bundle brings was installed a second time"
[ ! -e "$group/mods" ] || fail "the group folder got a mods folder"
[ ! -e "$oneclient/clusters/forge/mods" ] || fail "the blocked cluster was changed"

expect_in "$LOG" "  참고: OneClient의 [Forge]는 마크 1.20.1 / Forge라 설치 불가로 표시합니다 (그대로 보존)"
expect_in "$LOG" "  건너뜀   mods/sodium-0.6.0.jar (OneClient 기본 꾸러미 Essentials에 같은 모드가 있어 넣지 않음)"
expect_in "$LOG" "설치 확인: 파일 2개 확인 / 대상 아님 1개 / 문제 0개"
expect_in "$LOG" "  - mods/sodium-0.6.0.jar — 대상 아님 (OneClient 기본 꾸러미 Essentials에 같은 모드가 있어 넣지 않음)"
expect_not_in "$LOG" "OneClient 클러스터 목록을 읽지 못했습니다"
