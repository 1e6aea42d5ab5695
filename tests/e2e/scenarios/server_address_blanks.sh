# A server address written with blanks around it is listed once, without the blanks, and found again on the
# next run instead of being added on every install.
official_launcher
game="$MINECRAFT/tavoro/Tavoro 1.21.1"
serve "$SITE"
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "server": {"name": "타보로", "address": "  play.tavoro.invalid  "}
}'
for run in first second; do
  run_installer -batch -manifest "$BASE_URL/manifest.json"
  expect_rc 0
  python3 - "$game/servers.dat" <<'PY' || fail "after the $run run servers.dat does not list the address once, trimmed"
import sys
data = open(sys.argv[1], "rb").read()
assert data.count(b"play.tavoro.invalid") == 1, data
assert b"\x00\x13play.tavoro.invalid" in data, data  # a String of exactly the 19 bytes of the address
PY
done
expect_in "$LOG" "서버목록 false"
expect_in "$LOG" "  ✓ servers.dat —   play.tavoro.invalid   있음 (리소스팩 enabled)"
