# A file that arrives short of its declared size the first time (no digest to catch it, only its size) is a cut:
# it is fetched again before anything is placed, and the check after the install finds nothing to repair.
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
expect_in "$LOG" "  다시 시도 mods/tavoro-core-1.0.0.jar (1/3): 연결이 끊겼습니다 (7 / 14바이트)"
expect_in "$LOG" "설치 확인: 파일 1개 확인 / 대상 아님 0개 / 문제 0개"
expect_not_in "$LOG" "어긋난 파일을 한 번 더 맞추는 중..."
