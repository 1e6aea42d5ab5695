# A game folder so deep that its mods pass 260 characters installs like any other: every file placed, a second
# run finds them up to date, and the temporary files of a killed run in that folder are cleaned up.
official_launcher
deep="$SANDBOX/긴 폴더"
for i in $(seq 12); do deep="$deep/folder-number-$i-of-a-deep-tree"; done
id=fabric-loader-0.16.10-1.21.1
mkdir -p "$MINECRAFT/versions/$id" "$deep"
printf '{"id": "%s"}' "$id" >"$MINECRAFT/versions/$id/$id.json"
gameDir=$(program_path "$deep")
python3 - "$MINECRAFT/launcher_profiles.json" "$gameDir" "$id" <<'PY'
import json, sys
json.dump({"profiles": {"deep": {"gameDir": sys.argv[2], "lastVersionId": sys.argv[3], "name": "Deep",
                                  "type": "custom"}}, "version": 3}, open(sys.argv[1], "w"))
PY
[ "$(printf '%s' "$gameDir/mods/tavoro-core-1.0.0.jar" | wc -m)" -gt 300 ] || fail "the mods path is not long enough"
sample_server
mkdir -p "$deep/mods"
printf 'half' >"$deep/mods/tavoro-core-1.0.0.jar.tavoro-0123456789ab.part"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact "$deep/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_exact "$deep/mods/tavoro-map-2.3.jar" "map mod 2.3"
expect_exact "$deep/config/tavoro.json" '{"welcome": "타보로"}'
[ ! -e "$deep/mods/tavoro-core-1.0.0.jar.tavoro-0123456789ab.part" ] || fail "the killed run's download stayed"
expect_in out "설치 확인: 파일 3개가 올바르게 설치되어 있습니다."
expect_not_in out '\\?\'
expect_not_in "$LOG" '\\?\'

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in "$LOG" "  최신     mods/tavoro-core-1.0.0.jar"
