#!/usr/bin/env bash
# The window scripts are never run on this machine: at least they must parse, each source file and each whole
# script as the installer writes it out (written into OUT by the dump program).
# Usage: window_scripts_check.sh PS-SYNTAX-CHECK DUMP OUT SOURCE...
set -euo pipefail
check=$1 dump=$2 out=$3
shift 3
rm -rf "$out"
mkdir -p "$out"
"$dump" "$out"
"$check" "$@" "$out"/*.ps1
