# A profile whose game folder is a network share is listed and installed as that share, never as a folder of
# the same name on the local drive; a share that can't be reached stops the install with its own text.
only_under wine "UNC paths exist only on Windows"
official_launcher
id=fabric-loader-0.16.10-1.21.1
mkdir -p "$MINECRAFT/versions/$id"
printf '{"id": "%s"}' "$id" >"$MINECRAFT/versions/$id/$id.json"
cat >"$MINECRAFT/launcher_profiles.json" <<JSON
{
  "profiles": {
    "share": {"gameDir": "\\\\\\\\tavoro-host\\\\share\\\\fab", "lastVersionId": "$id", "name": "Share", "type": "custom"}
  },
  "version": 3
}
JSON
sample_server

run_installer -list -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out '\\tavoro-host\share\fab'
expect_not_in out 'Z:\tavoro-host'

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out '게임 폴더에 연결하지 못했습니다: \\tavoro-host\share\fab
네트워크 폴더가 열려 있는지 확인해 주세요.'
[ ! -e /tavoro-host ] || fail "the install wrote to the local drive's root"
