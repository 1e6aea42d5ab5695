#!/usr/bin/env bash
# The folders of src/ are layers: a file includes only its own folder and the folders before it in the order
# base, remote, launchers, install, ui, app. The operator's tool (pack/) stands beside ui/: it may include
# every folder but ui/ and app/. Prints every include against that order and fails when there is one.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}
order=(base remote launchers install ui app)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
bad=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [ "$layer" = pack ]; then own=$(rank install); else own=$(rank "$layer"); fi
  [ "$own" -ge 0 ] || { echo "src/$layer: not a known folder"; bad=1; continue; }
  while IFS=: read -r file line include; do
    folder=${include#*\"}; folder=${folder%%/*}
    target=$(rank "$folder")
    if [ "$folder" = "$layer" ]; then continue; fi
    if [ "$target" -lt 0 ] || [ "$target" -gt "$own" ]; then
      echo "${file#"$src"/}:$line: $include"
      bad=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$dir" | grep -v '"embedded/' || true)
done
for f in "$src"/*; do [ -d "$f" ] || { echo "src/$(basename "$f"): a file outside the folders"; bad=1; }; done
exit $bad
