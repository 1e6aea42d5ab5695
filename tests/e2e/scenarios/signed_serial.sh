# A build with keys keeps the game folder's highest serial: an older signed manifest (a replay) is refused
# before the game is closed or the launcher's profiles are touched; the same serial again installs.
official_launcher
use_signed_installer
site_file serial.jar "serial mod"
serve "$SITE"
signed_release() {
  write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "serial": '"$1"',
  "files": [{"path": "mods/serial.jar", "url": "@BASE@/files/serial.jar", "sha256": "'"$(sha256_of serial.jar)"'"}]
}'
  sign_site_manifest
}
game="$MINECRAFT/tavoro/Tavoro 1.21.1"

signed_release 5
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0

signed_release 4
profiles_before=$(sha256sum "$MINECRAFT/launcher_profiles.json")
rm "$game/mods/serial.jar"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "설치 정보가 이 게임 폴더에 설치된 것보다 오래되었습니다.
관리자에게 알려 주세요."
[ "$(sha256sum "$MINECRAFT/launcher_profiles.json")" = "$profiles_before" ] || fail "the launcher's profiles changed"
[ ! -e "$game/mods/serial.jar" ] || fail "the older manifest installed a file"
expect_not_in "$LOG" "Fabric 로더와 프로파일 준비 중"

signed_release 5
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_exact "$game/mods/serial.jar" "serial mod"
