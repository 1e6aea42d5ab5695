#!/usr/bin/env bash
# Runs window tests of the Windows test binary on a virtual screen under wine and checks the screen's picture
# (screen_check.sh).
# Usage: screen_test.sh WINE_RUN TESTS_EXE FILTER AFTER KEYS REGION PICTURE [SIZE]
#   AFTER   seconds from the start to the picture; KEYS pressed after it (xdotool names)
#   REGION  X,Y,W,H in pixels of the screen
#   SIZE    the screen's WxH, 1024x768 unless given
set -uo pipefail
wine_run=$1 tests=$2 filter=$3 after=$4 keys=$5 region=$6 picture=$7 size=${8:-1024x768}
mkdir -p "$(dirname "$picture")"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-screen.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/roaming/game"  # the folder the picker's keys choose

# Output through a file, as in run_wine_tests.sh: wine's console host can outlive the run.
"$wine_run" --timeout 120 --display "$picture" --size "$size" --after "$after" --keys "$keys" --env TAVORO_SCREEN_TEST=1 \
  --env-path "APPDATA=$work/roaming" "$tests" --gtest_filter="$filter" >"$work/out" 2>&1 </dev/null
rc=$?
cat "$work/out"
[ "$rc" -eq 0 ] || { echo "FAIL: the window tests ended with $rc" >&2; exit 1; }
grep -q "\[  SKIPPED \]" "$work/out" && { echo "FAIL: the window tests were skipped" >&2; exit 1; }

bash "$(dirname "$0")/screen_check.sh" "$picture" "$region"
