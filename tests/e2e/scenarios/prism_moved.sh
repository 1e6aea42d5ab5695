# PolyMC with its instances moved elsewhere (InstanceDir in polymc.cfg, an absolute path): the instance there is
# found under the name the player gave it in the launcher, and the batch install goes into it; the default
# instances folder is not looked at.
sample_server
POLYMC="$ROAMING/PolyMC"
MOVED="$SANDBOX/D/게임/인스턴스"
inst="$MOVED/world1"
mkdir -p "$inst/minecraft" "$POLYMC/instances/stale/minecraft"
if [ "$KIND" = wine ]; then moved_setting=$(windows_path "$MOVED"); else moved_setting=$MOVED; fi
# The launcher writes backslashes doubled.
printf '[General]\nConfigVersion=1.2\nInstanceDir=%s\nLanguage=ko_KR\n' "${moved_setting//\\/\\\\}" >"$POLYMC/polymc.cfg"
pack='{"components": [{"important": true, "uid": "net.minecraft", "version": "1.21.1"}], "formatVersion": 1}'
printf '%s' "$pack" >"$inst/mmc-pack.json"
printf '%s' "$pack" >"$POLYMC/instances/stale/mmc-pack.json"
printf '[General]\nConfigVersion=1.2\nInstanceType=OneSix\nname=타보로 월드\n' >"$inst/instance.cfg"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 위치: PolyMC — [타보로 월드]"
expect_in out "PolyMC에 [타보로 월드]가 준비되었습니다."
expect_exact "$inst/minecraft/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
[ ! -e "$POLYMC/instances/stale/minecraft/mods" ] || fail "the default instances folder was used"
expect_in "$inst/mmc-pack.json" '"uid": "net.fabricmc.fabric-loader"'
