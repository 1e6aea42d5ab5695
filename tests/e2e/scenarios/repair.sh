# A file that arrives damaged the first time (no digest to catch it, only its size): the check after the install
# finds it, the one repair pass downloads it again, and the install succeeds with the check's sentence.
official_launcher
site_file tavoro-core-1.0.0.jar "core mod 1.0.0"
serve "$SITE"
serve_flaky
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [{"path": "mods/tavoro-core-1.0.0.jar", "url": "'"$FLAKY_URL"'/flaky/1/tavoro-core-1.0.0.jar", "size": 14}]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "설치 확인: 파일 1개가 올바르게 설치되어 있습니다."
expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0"
expect_in "$LOG" "설치 확인: 파일 1개 확인 / 대상 아님 0개 / 문제 1개
  ✗ mods/tavoro-core-1.0.0.jar — 크기 7 (기대 14)"
expect_in "$LOG" "어긋난 파일을 한 번 더 맞추는 중..."
expect_in "$LOG" "  다시 받음 mods/tavoro-core-1.0.0.jar"
expect_in "$LOG" "다시 확인: 파일 1개 확인 / 문제 0개"
