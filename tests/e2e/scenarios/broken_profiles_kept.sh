# A broken launcher_profiles.json that can't be moved aside (every name it could take is in use) is never
# replaced: the install stops with a Korean text and the file stays byte for byte.
official_launcher
printf '{"profiles": {"mine": {"name": "내 프로필"' >"$MINECRAFT/launcher_profiles.json"
cp "$MINECRAFT/launcher_profiles.json" "$SANDBOX/profiles.before"
now=$(date +%s)
for t in $(seq $((now - 5)) $((now + 240))); do
  mkdir -p "$MINECRAFT/launcher_profiles.json.broken.$(date -d "@$t" +%Y%m%d%H%M%S)"
done
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "런처의 프로필 파일이 손상되었는데 따로 옮겨 두지 못해 그대로 두었습니다. 디스크 공간과 권한을 확인해 주세요."
cmp -s "$SANDBOX/profiles.before" "$MINECRAFT/launcher_profiles.json" || fail "launcher_profiles.json was changed"
