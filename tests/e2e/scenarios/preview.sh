# -preview renders the ten window pictures through the window scripts (here the stand-in writing a PNG
# signature for each); no log is written, and -list beside it changes nothing.
pictures="$SANDBOX/그림/미리보기"
fake_powershell "picture"
run_installer -preview "$pictures" -list
expect_rc 0
expect_exact out ""
[ ! -e "$LOG" ] || fail "preview mode wrote a log"
names=$(cd "$pictures" && ls | tr '\n' ' ')
[ "$names" = "installer_preview.png installer_preview_done.png installer_preview_guide.png installer_preview_manual.png installer_preview_many_end.png installer_preview_many_mid.png installer_preview_many_top.png installer_preview_nofabric.png installer_preview_nofabric_guide.png installer_preview_progress.png " ] ||
  fail "unexpected pictures: $names"
# Without PowerShell (under wine only its stub, which draws nothing) the first picture fails, and so does the run.
NATIVE_PATH=$SANDBOX/empty
WINE_OPTS=(--env 'PATH=C:\windows\system32\no-powershell-here')
run_installer -preview "$SANDBOX/그림/없음"
expect_rc 1
expect_in out "[실패] "
if [ "$KIND" = wine ]; then expect_in out "그림을 저장하지 못했습니다: "; else expect_in out "찾지 못했습니다"; fi
