#!/usr/bin/env bash
# Checks a picture of wine's virtual screen: a window must cover the region where it is expected (almost nothing
# there in the desktop's colour) and show something in it: not a blank area, and not the black boxes of controls
# that were never painted.
# Usage: screen_check.sh PICTURE X,Y,W,H (pixels of the screen)
set -uo pipefail
picture=$1 region=$2
[ -s "$picture" ] || { echo "FAIL: no picture $picture" >&2; exit 1; }
IFS=, read -r x y w h <<<"$region"
# The desktop's colour, from the corner no window covers.
read -r width height < <(identify -format '%w %h' "$picture")
desktop=$(convert "$picture" -format "%[pixel:p{$((width - 1)),$((height - 1))}]" info:)
# Share of the region not in the desktop's colour, and how much the region varies (text, controls).
covered=$(convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 6% -transparent "$desktop" -alpha extract \
  -format '%[fx:mean]' info:)
detail=$(convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -format '%[fx:standard_deviation]' info:)
painted=$(convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 10% -transparent black -alpha extract \
  -format '%[fx:mean]' info:)
echo "picture $picture: region $region covered $covered, detail $detail, painted $painted"
awk -v c="$covered" 'BEGIN { exit !(c >= 0.97) }' || { echo "FAIL: no window over $region" >&2; exit 1; }
awk -v d="$detail" 'BEGIN { exit !(d >= 0.05) }' || { echo "FAIL: the window over $region is blank" >&2; exit 1; }
awk -v p="$painted" 'BEGIN { exit !(p >= 0.9) }' || { echo "FAIL: the window over $region is not painted" >&2; exit 1; }
