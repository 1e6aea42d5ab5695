# A servers.dat the game could no longer read is kept under another name and a new list with the server written;
# the summary and the log say so, and the install succeeds.
official_launcher
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
mkdir -p "$game"
printf 'not a server list' >"$game/servers.dat"
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "server": {"name": "타보로", "address": "play.tavoro.invalid"}
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "서버 목록에 [타보로]를 추가했습니다."
expect_in out "서버 목록 파일이 손상되어 따로 옮겨 두고 새로 만들었습니다: servers.dat.broken."
expect_in "$LOG" "  서버 목록이 손상되어 따로 옮겨 두고 새로 만듭니다: "
kept=("$game"/servers.dat.broken.*)
[ ${#kept[@]} -eq 1 ] && [ -f "${kept[0]}" ] || fail "the damaged list was not kept once: ${kept[*]}"
expect_exact "${kept[0]}" "not a server list"
python3 - "$game/servers.dat" <<'PY' || fail "the new servers.dat does not list the server"
import sys
assert open(sys.argv[1], "rb").read().count(b"play.tavoro.invalid") == 1
PY
