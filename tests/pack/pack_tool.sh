#!/usr/bin/env bash
# tavoro-pack as an operator runs it, its keys and signatures checked by the openssl command line.
# Usage: pack_tool.sh native|wine TOOL [WINE_RUN]
set -euo pipefail
kind=$1 tool=$2 wine_run=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Paths go to the .exe in their Windows form: wine shows the Unix root as drive Z:.
arg() { if [ "$kind" = wine ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi; }
pack() {
  if [ "$kind" = wine ]; then "$wine_run" "$tool" "$@"; else "$tool" "$@"; fi
}

pack -h > "$work/help" || fail "-h exits non-zero"
grep -q '^  tavoro-pack sign MANIFEST --key KEYFILE' "$work/help" || fail "-h lacks the sign command"
grep -q '예:' "$work/help" || fail "-h lacks examples"
if pack frobnicate > /dev/null 2>&1; then fail "an unknown command exits 0"; fi

# keygen: a new folder, the key its owner's alone, the build setting on the last line.
pack keygen "$(arg "$work/새 키")" > "$work/keygen.out" || fail "keygen failed: $(cat "$work/keygen.out")"
key="$work/새 키/tavoro-manifest.key"
[ -f "$key" ] || fail "no key file"
if [ "$kind" = native ]; then
  [ "$(stat -c %a "$key")" = 600 ] || fail "key file mode $(stat -c %a "$key")"
fi
last=$(tail -n 1 "$work/keygen.out" | tr -d '\r')
want=$(openssl pkey -in "$key" -pubout -outform DER | base64 -w0)
[ "$last" = "TAVORO_MANIFEST_KEYS=$want" ] || fail "last line '$last', openssl reads the key as $want"
cp "$key" "$work/key.copy"
if pack keygen "$(arg "$work/새 키")" > /dev/null 2>&1; then fail "a second keygen exits 0"; fi
cmp -s "$key" "$work/key.copy" || fail "a second keygen changed the key"

cat > "$work/manifest.json" <<'JSON'
{"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "serial": 2,
 "files": [{"path": "a.txt", "url": "http://127.0.0.1:1/a.txt", "sha512": "00"}]}
JSON

# sign with the tool's key and with keys openssl made (PKCS#8 and SEC1); openssl verifies each.
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$work/pkcs8.pem" 2> /dev/null
openssl ec -in "$work/pkcs8.pem" -out "$work/sec1.pem" 2> /dev/null
for k in "$key" "$work/pkcs8.pem" "$work/sec1.pem"; do
  rm -f "$work/manifest.json.sig"
  pack sign "$(arg "$work/manifest.json")" --key "$(arg "$k")" > /dev/null || fail "sign with $k failed"
  openssl pkey -in "$k" -pubout -out "$work/pub.pem"
  openssl dgst -sha256 -verify "$work/pub.pem" -signature "$work/manifest.json.sig" "$work/manifest.json" \
    > /dev/null || fail "openssl does not verify the signature made with $k"
done

# sign refuses a manifest a build with keys refuses, with its text, and writes no signature.
rm -f "$work/manifest.json.sig"
printf '{"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "1"}}' > "$work/manifest.json"
if pack sign "$(arg "$work/manifest.json")" --key "$(arg "$key")" > /dev/null 2> "$work/sign.err"; then
  fail "sign of a manifest without serial exits 0"
fi
grep -q 'serial 이 없거나' "$work/sign.err" || fail "sign's text: $(cat "$work/sign.err")"
[ ! -e "$work/manifest.json.sig" ] || fail "a refused manifest got a signature"
echo "pack tool ($kind): ok"
