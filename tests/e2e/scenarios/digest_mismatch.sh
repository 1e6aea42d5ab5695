# A download that does not match its digest is not installed: it is fetched once more, then the run fails with
# the damaged-file text and the file from the last good run stays.
official_launcher
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
sample_server "core mod 1.0.1"
site_file tavoro-core-1.0.0.jar "tampered on the way"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
mods/tavoro-core-1.0.0.jar: 내려받은 파일이 손상되어 설치하지 않았습니다.
다시 실행해 보시고, 반복되면 관리자에게 알려 주세요."
# The digests are for the log: it was fetched twice, from zero.
expect_not_in out "검증값"
expect_in "$LOG" "  손상     mods/tavoro-core-1.0.0.jar (검증값 기대 "
expect_in "$LOG" "  다시 시도 mods/tavoro-core-1.0.0.jar (1/1): 내려받은 파일이 손상되었습니다"
expect_in out "자세한 내용: TavoroInstaller.log"
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
expect_exact "$game/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
[ -z "$(find "$game/mods" -name '*.part')" ] || fail "a .part file was left behind"
