# Window mode: the player picks the manual row in the chooser and names a game folder with a Korean name in the
# folder window; the window's UTF-8 answer reaches the installer intact and the mods go into that folder.
official_launcher
sample_server
game="$SANDBOX/게임 폴더/내 마인크래프트"
mkdir -p "$game/saves"
fake_powershell "when:TAVORO_DATA;out:2;when:TAVORO_PROMPT;out:  @$game@  ;when:TAVORO_STATUS;status:@$SANDBOX/records@;result"
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 0
[ -f "$game/mods/tavoro-core-1.0.0.jar" ] || fail "the mods did not go into the named folder"
[ ! -e "$MINECRAFT/mods" ] || fail "the official launcher's folder was written"
expect_in "$LOG" "게임 폴더: "
expect_in "$LOG" "내 마인크래프트"
expect_not_in "$LOG" "[창 오류]"
