# An installer killed in the middle of its downloads leaves the game folder with only the old files; the next
# run removes what the killed one left and completes. Native only: under wine, killing wine-run would not end
# the Windows process inside it at once; the file step is the same code in both builds.
only_under native "killing wine-run does not end the Windows process inside it at once"
official_launcher
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
game="$MINECRAFT/tavoro/Tavoro 1.21.1"

head -c 3000 /dev/urandom | base64 -w0 >"$SITE/files/tavoro-core-1.0.0.jar"
cp "$SITE/files/tavoro-core-1.0.0.jar" "$SITE/files/tavoro-new-1.0.jar"
serve_flaky
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [
    {"path": "mods/tavoro-core-1.0.0.jar", "url": "'"$FLAKY_URL"'/slow/tavoro-core-1.0.0.jar", "sha256": "'"$(sha256_of tavoro-core-1.0.0.jar)"'"},
    {"path": "mods/tavoro-new-1.0.jar", "url": "'"$FLAKY_URL"'/slow/tavoro-new-1.0.jar", "sha256": "'"$(sha256_of tavoro-new-1.0.jar)"'"}
  ]
}'
run_installer_in_background -batch -manifest "$BASE_URL/manifest.json"
for _ in $(seq 300); do
  [ -n "$(find "$game/mods" -name '*.part' -size +0)" ] && break
  sleep 0.1
done
[ -n "$(find "$game/mods" -name '*.part' -size +0)" ] || fail "no download was under way"
kill_installer
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
[ ! -e "$game/mods/tavoro-new-1.0.jar" ] || fail "a file of the killed run was placed"

write_manifest "$(sed "s|$FLAKY_URL/slow/|$FLAKY_URL/files/|g" "$SITE/manifest.json")"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
cmp -s "$SITE/files/tavoro-core-1.0.0.jar" "$game/mods/tavoro-core-1.0.0.jar" || fail "the core mod was not updated"
cmp -s "$SITE/files/tavoro-new-1.0.jar" "$game/mods/tavoro-new-1.0.jar" || fail "the new mod was not installed"
[ -z "$(find "$game" -name '*.part')" ] || fail "a .part file was left behind: $(find "$game" -name '*.part')"
