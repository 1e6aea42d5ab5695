# A lock file planted in the game folder as a link, or a folder of its name, is never opened through, written or
# deleted: the install stops with its own text, and what the link leads to stays as it was. (Under wine the
# link is a Unix symlink in the prefix's drive, which wine follows as a plain file.)
official_launcher
sample_server
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
mkdir -p "$game"
printf 'the player\x27s notes' >"$SANDBOX/notes.txt"
ln -s "$SANDBOX/notes.txt" "$game/tavoro-install.lock"

run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "게임 폴더의 잠금 파일(tavoro-install.lock)을 쓸 수 없습니다.
그 파일을 지운 뒤 다시 실행해 주세요."
expect_exact "$SANDBOX/notes.txt" "the player's notes"
[ -L "$game/tavoro-install.lock" ] || fail "the planted link was removed"
[ ! -e "$game/mods/tavoro-core-1.0.0.jar" ] || fail "the install wrote into the game folder"

rm "$game/tavoro-install.lock"
mkdir "$game/tavoro-install.lock"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "게임 폴더의 잠금 파일(tavoro-install.lock)을 쓸 수 없습니다."
[ -d "$game/tavoro-install.lock" ] || fail "the folder in the lock's place was removed"

# A regular file of that name is a killed run's lock: taken, and gone after the run.
rmdir "$game/tavoro-install.lock"
printf 'left by a killed run' >"$game/tavoro-install.lock"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
[ ! -e "$game/tavoro-install.lock" ] || fail "the lock file stayed in the game folder"
