# A build with keys: a manifest no trusted key signed is refused before anything else is fetched or changed;
# the tool signs it and the same build installs it.
official_launcher
use_signed_installer
site_file signed.jar "signed mod"
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "serial": 3,
  "files": [{"path": "mods/signed.jar", "url": "@BASE@/files/signed.jar", "sha256": "'"$(sha256_of signed.jar)"'"}]
}'
profiles_before=$(sha256sum "$MINECRAFT/launcher_profiles.json")
tree_before=$(cd "$ROAMING" && find . | sort)

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "설치 정보의 서명을 확인하지 못했습니다.
관리자에게 알려 주세요."
[ "$(sha256sum "$MINECRAFT/launcher_profiles.json")" = "$profiles_before" ] || fail "the launcher's profiles changed"
[ "$(cd "$ROAMING" && find . | sort)" = "$tree_before" ] || fail "the game folder changed"
requests=$(sed -n 's/.*"GET \([^ ]*\) HTTP.*/\1/p' "$SANDBOX/server.out" | sort -u | tr '\n' ' ')
[ "$requests" = "/manifest.json /manifest.json.sig " ] || fail "fetched besides the manifest and its signature: $requests"

sign_site_manifest
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/signed.jar" "signed mod"
expect_in "$MINECRAFT/tavoro/Tavoro 1.21.1/config/tavoro-serial.json" "3"
