# A batch install into a Modrinth App profile: the profiles read from a copy of the app's database (newer
# layout), the server's files in the Fabric profile's folder, a Forge profile and one still installing left alone
# and noted, and the app's own database files unchanged.
app="$ROAMING/ModrinthApp"
profile="$app/profiles/tavoro"
mkdir -p "$profile" "$app/profiles/forge/mods"
printf 'forge jar' >"$app/profiles/forge/mods/jei.jar"
python3 - "$app/app.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
  CREATE TABLE settings (id INTEGER PRIMARY KEY, custom_dir TEXT, theme TEXT);
  INSERT INTO settings VALUES (0, NULL, 'dark');
  CREATE TABLE instances (id INTEGER PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL,
                          install_stage TEXT NOT NULL, applied_content_set_id INTEGER);
  CREATE TABLE instance_content_sets (id INTEGER PRIMARY KEY, game_version TEXT NOT NULL, loader TEXT NOT NULL,
                                      loader_version TEXT);
  INSERT INTO instance_content_sets VALUES (10, '1.21.1', 'fabric', '0.16.10'), (20, '1.20.1', 'forge', NULL),
                                           (30, '1.21.1', 'fabric', NULL);
  INSERT INTO instances VALUES (1, '타보로', 'tavoro', 'installed', 10), (2, 'Forge Pack', 'forge', 'installed', 20),
                               (3, 'Half done', 'half', 'pack_installing', 30);
""")
db.commit()
db.close()
PY
cp "$app/app.db" "$SANDBOX/app.db.before"
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 위치: Modrinth 앱 — [타보로]"

expect_exact "$profile/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$profile/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$profile/config/tavoro.json" '{"welcome": "타보로"}'
[ "$(ls "$app/profiles/forge/mods")" = jei.jar ] || fail "the Forge profile was changed"
[ ! -e "$app/profiles/half" ] || fail "the profile still installing was touched"
cmp -s "$app/app.db" "$SANDBOX/app.db.before" || fail "the app's database was changed"
[ "$(ls "$app")" = "app.db
profiles" ] || fail "files beside the app's database: $(ls "$app")"

expect_in "$LOG" "  참고: Modrinth 앱의 [Forge Pack]은 마크 1.20.1 / forge라 설치 불가로 표시합니다 (그대로 보존)"
expect_in "$LOG" "  참고: Modrinth 앱의 [Half done]은 아직 설치 중(pack_installing)이라 건너뜁니다"
sep=/
[ "$KIND" = wine ] && sep='\'
expect_in "$LOG" "대상: Modrinth 앱 ("
expect_in "$LOG" "${sep}ModrinthApp${sep}profiles${sep}tavoro"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0 / 서버목록 false"
