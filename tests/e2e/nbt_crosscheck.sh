#!/usr/bin/env bash
# Checks our NBT codec and server-list entry against an independent NBT implementation ($TAVORO_TOOLS/nbt-json):
#   nbt_crosscheck.sh ROUNDTRIP_PROGRAM FIXTURE_DIR
set -euo pipefail
roundtrip=$1
fixtures=$2
nbt_json="${TAVORO_TOOLS:?TAVORO_TOOLS names the shared tools folder}/nbt-json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step() { echo "== $*"; }

step "a document the other implementation wrote is read by ours and written back byte for byte"
"$nbt_json" encode "$fixtures/every-kind.json" "$work/theirs.nbt"
"$roundtrip" "$work/theirs.nbt" "$work/ours.nbt"
cmp "$work/theirs.nbt" "$work/ours.nbt"

step "the other implementation decodes our copy to the same tags"
"$nbt_json" decode --strict --sort "$work/theirs.nbt" > "$work/theirs.json"
"$nbt_json" decode --strict --sort "$work/ours.nbt" > "$work/ours.json"
diff -u "$work/theirs.json" "$work/ours.json"

step "the server entry we add is what the other implementation expects, after everything that was there"
mkdir "$work/game"
"$nbt_json" encode "$fixtures/servers-before.json" "$work/game/servers.dat"
"$nbt_json" encode "$fixtures/servers-after.json" "$work/expected.dat"
out=$("$roundtrip" --server "$work/game" "타보로 서버" "mc.tavoro.example")
[ "$out" = "$(printf '  서버 목록에 추가: 타보로 서버 (mc.tavoro.example)\nadded')" ] || { echo "unexpected: $out"; exit 1; }
"$nbt_json" decode --strict --sort "$work/expected.dat" > "$work/expected.json"
"$nbt_json" decode --strict --sort "$work/game/servers.dat" > "$work/servers.json"
diff -u "$work/expected.json" "$work/servers.json"
cmp "$work/expected.dat" "$work/game/servers.dat"  # and in the same order

step "a second run finds the entry and leaves the file alone"
out=$("$roundtrip" --server "$work/game" "타보로 서버" "MC.TAVORO.EXAMPLE")
[ "$out" = "not added" ] || { echo "unexpected: $out"; exit 1; }
cmp "$work/expected.dat" "$work/game/servers.dat"
echo "NBT cross-check passed"
