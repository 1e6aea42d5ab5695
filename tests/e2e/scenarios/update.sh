# The server changes one mod: the next run replaces just that file and says what it did.
official_launcher
sample_server
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
sample_server "core mod 1.0.0, rebuilt"
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "업데이트가 끝났습니다.

새로 설치 0개 / 갱신 1개 / 이미 최신 2개
마인크래프트 공식 런처에서 [Tavoro 1.21.1]을 선택하여 접속해 주세요."
expect_exact "$MINECRAFT/tavoro/Tavoro 1.21.1/mods/tavoro-core-1.0.0.jar" "core mod 1.0.0, rebuilt"
expect_in "$LOG" "  갱신     mods/tavoro-core-1.0.0.jar"
