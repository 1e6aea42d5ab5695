# Window mode on a PC where PowerShell can't be found (under wine only its stub in the system folder, which shows
# nothing): the recommended row is taken, and the result comes on the progress window of the system's own controls
# under wine (answered with Enter on a virtual screen), in the stand-in box on the native build.
official_launcher
sample_server
if [ "$KIND" = wine ]; then
  WINE_OPTS=(--env 'PATH=C:\windows\system32\no-powershell-here' --display "$SANDBOX/screen.png" --after 2
             --keys "Return Return Return Return Return Return")
else
  NATIVE_PATH=$SANDBOX/empty
  STDIN_TEXT=$'y\n'
fi
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 0
[ "$KIND" = wine ] || expect_in err "[설치 완료]
설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]"
expect_in "$LOG" "완료. 설치 3 / 갱신 0 / 유지 0 / 제거 0"
