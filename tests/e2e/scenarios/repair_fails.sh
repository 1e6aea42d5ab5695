# A file that always arrives damaged: the repair can't fix it and the player gets the failure report.
official_launcher
site_file tavoro-core-1.0.0.jar "core mod 1.0.0"
serve "$SITE"
serve_flaky
write_manifest '{
  "name": "타보로 서버", "minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [{"path": "mods/tavoro-core-1.0.0.jar", "url": "'"$FLAKY_URL"'/broken/tavoro-core-1.0.0.jar", "size": 14}]
}'
run_installer -batch -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in out "[오류: 설치 실패]
설치는 진행되었으나 확인 결과 일부 파일이 올바르지 않습니다.

- mods/tavoro-core-1.0.0.jar: 크기가 다릅니다 (7 / 기대 14)

자동으로 한 번 더 내려받았으나 해결되지 않았습니다.

확인해 주세요
- 백신 프로그램이 파일을 격리했을 수 있습니다. 백신의 격리함을 확인해 주세요
- 런처가 켜져 있으면 파일을 바꾸거나 지울 수 있습니다. 런처를 닫고 다시 실행해 주세요
- 폴더에 쓰기 권한이 없거나 디스크 공간이 부족할 수 있습니다

자세한 내용: TavoroInstaller.log"
[ "$(grep -c "자세한 내용" "$SANDBOX/out")" -eq 1 ] || fail "the log is named more than once"
