# Window mode where neither a PowerShell window nor the system's folder picker can be shown (its component is
# switched off in wine): the native chooser offers the manual row, Enter picks it, and the folder question that
# no window could ask ends the run as a failure with its own text, never as the player's cancel. The failure box
# is answered by the last Enter.
only_under wine "the system's folder picker exists only on Windows"
sample_server
export WINEDLLOVERRIDES="comdlg32=d"
wait3="shift shift shift shift shift shift"
WINE_OPTS=(--env 'PATH=C:\windows\system32\no-powershell-here' --display "$SANDBOX/screen.png" --after 8
           --keys "Return $wait3 $wait3 Return")
run_installer -manifest "$BASE_URL/manifest.json"
expect_rc 1
expect_in "$LOG" "[창 오류] 폴더 선택 창"
expect_in "$LOG" "게임 폴더를 고르는 창을 띄우지 못했습니다."
expect_not_in "$LOG" "설치가 취소되었습니다."
