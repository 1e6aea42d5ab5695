#!/usr/bin/env bash
# Runs the Windows test binary under wine with its output in a file, printed afterwards. Wine's console host for
# the binary's windowless children can outlive the run; with the output in a file it never holds ctest's pipe.
set -uo pipefail
wine_run=$1
shift
out=$(mktemp "${TMPDIR:-/tmp}/tavoro-wine-tests.XXXXXX")
trap 'rm -f "$out"' EXIT
"$wine_run" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
exit "$rc"
