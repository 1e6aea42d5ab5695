#!/usr/bin/env bash
# The Windows executable is what players download: a 64-bit GUI program that needs no DLL beside it, carrying
# its icon (six PNG images), application manifest and version information.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Magic.*020b' <<<"$headers" || fail "not PE32+"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI-subsystem program"

# Only the system's own DLLs may be imported.
allowed='^(kernel32|user32|gdi32|comctl32|advapi32|shell32|ole32|winhttp|bcrypt|crypt32|msvcrt|ws2_32|api-ms-win-.*)\.dll$'
while read -r dll; do
  grep -qiE "$allowed" <<<"$dll" || fail "imports $dll, which a player's PC does not have"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")

resources=$(wrestool -l "$exe")
grep -q -- '--type=14' <<<"$resources" || fail "no icon group"
grep -q -- '--type=24' <<<"$resources" || fail "no application manifest"
grep -q -- '--type=16' <<<"$resources" || fail "no version information"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x -t14 -o "$work/icon.ico" "$exe"
# Every image is a PNG: sizes 16, 32, 48, 64, 128 and 256.
python3 - "$work/icon.ico" <<'PY' || fail "the icon is not six PNG images of 16 to 256 px"
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", data, 4)[0]
sizes = []
for i in range(count):
    w, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    if data[offset:offset + 4] != b"\x89PNG":
        sys.exit(1)
    sizes.append(w or 256)
sys.exit(0 if sorted(sizes) == [16, 32, 48, 64, 128, 256] else 1)
PY
wrestool -x --raw -t24 "$exe" | grep -q 'PerMonitorV2' || fail "manifest lacks per-monitor DPI awareness"
wrestool -x --raw -t24 "$exe" | grep -q '<longPathAware[^>]*>true</longPathAware>' || fail "manifest lacks longPathAware"
# Every resource is tagged Korean (language 1042 = 0x412).
if grep -v -- '--language=1042' <<<"$resources" | grep -q -- '--type='; then
  fail "resources not tagged Korean: $(grep -v -- '--language=1042' <<<"$resources")"
fi
echo "executable ok"
