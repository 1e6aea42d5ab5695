# A 40 KB manifest of 20,187 nested arrays is a manifest that can't be read, not a crash, also on Windows'
# 1 MB main-thread stack.
serve "$SITE"
python3 -c 'import sys; n = 20187; sys.stdout.write("{\"minecraft\": \"1.21.1\", \"x\": " + "[" * n + "]" * n + "}")' \
  >"$SITE/manifest.json"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "설치 정보를 읽지 못했습니다. 관리자에게 알려 주세요. (nesting deeper than 512 levels at byte 541)"
