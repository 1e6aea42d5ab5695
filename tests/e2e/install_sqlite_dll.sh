#!/usr/bin/env bash
# Puts the stand-in winsqlite3.dll (SQLite built from Debian's source by the shared tool) into the system folder
# of the wine prefix that wine-run uses: the installer loads winsqlite3.dll from the system folder only, never
# from beside the .exe, so that is the one place a Windows run can find it.
# Usage: install_sqlite_dll.sh [WINE-RUN OPTIONS...]   (the options pick the prefix, e.g. --korean)
set -euo pipefail
TOOLS=${TAVORO_TOOLS:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/tools}
dll=$("$TOOLS/sqlite-mingw")
prefix=$("$TOOLS/wine-run" --print-prefix "$@")
system32="$prefix/drive_c/windows/system32"
[ -d "$system32" ] || { echo "install_sqlite_dll: no system folder in $prefix" >&2; exit 1; }
cmp -s "$dll" "$system32/winsqlite3.dll" || install -m 0644 "$dll" "$system32/winsqlite3.dll"
