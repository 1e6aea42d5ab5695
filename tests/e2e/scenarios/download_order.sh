# Several downloads at once read like one at a time: with each answer late by a random time, the file step's
# lines on the console and in the log are those of a one-at-a-time run, in manifest order and nothing between.
official_launcher
sample_server
serve_flaky
entries="" expected=""
for i in $(seq -w 1 14); do
  site_file "mod-$i.jar" "mod $i"
  late=$(( (RANDOM * 7 + 10#$i * 131) % 400 ))
  entries+='{"path": "mods/mod-'$i'.jar", "url": "'"$FLAKY_URL/late/$late/mod-$i.jar"'", "sha256": "'"$(sha256_of "mod-$i.jar")"'"},'
  expected+="  설치     mods/mod-$i.jar
"
done
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": ['"${entries%,}"']
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
# On the console each line is the progress line's detail, in the same order.
python3 - "$SANDBOX/out" <<'PY' || fail "the console shows the files out of order"
import re, sys
shown = re.findall(r"·   설치     mods/mod-(\d\d)\.jar", open(sys.argv[1], encoding="utf-8").read())
sys.exit(0 if shown == ["%02d" % i for i in range(1, 15)] else 1)
PY
expect_in "$LOG" "$expected"
expect_in "$LOG" "완료. 설치 14 / 갱신 0 / 유지 0 / 제거 0 /"
for i in $(seq -w 1 14); do expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/mod-$i.jar" "mod $i"; done
