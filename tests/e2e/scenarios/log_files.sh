# The log of a failed install survives the next run as the old log, and when the log can't go beside the
# program the failure box names its full path in the temporary folder.
OLD_LOG="$EXE_DIR/TavoroInstaller.old.log"
url=$(closed_url)
run_installer -batch -manifest "$url"
expect_rc 1
expect_in out "자세한 내용: TavoroInstaller.log"
expect_in "$LOG" "[실패] 서버에 연결하지 못했습니다."

# Even a listing keeps the failed install's log.
run_installer -list -manifest "$url"
expect_rc 1
expect_in "$OLD_LOG" "[실패] 서버에 연결하지 못했습니다."
expect_not_in "$LOG" "[실패]"

# A folder in the log's place beside the program: the log goes to the temporary folder, and the old log beside
# the program stays as it was.
rm "$LOG"
mkdir "$LOG"
TEMP_DIR="$SANDBOX/임시 폴더"
mkdir -p "$TEMP_DIR"
if [ "$KIND" = wine ]; then
  WINE_OPTS+=(--env-path "TEMP=$TEMP_DIR" --env-path "TMP=$TEMP_DIR")
  shown="$(windows_path "$TEMP_DIR")\\TavoroInstaller.log"
else
  export TMPDIR=$TEMP_DIR
  shown="$TEMP_DIR/TavoroInstaller.log"
fi
run_installer -batch -manifest "$url"
expect_rc 1
expect_in out "인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.

자세한 내용: $shown"
expect_in "$TEMP_DIR/TavoroInstaller.log" "[실패] 서버에 연결하지 못했습니다."
expect_in "$OLD_LOG" "[실패] 서버에 연결하지 못했습니다."
[ -d "$LOG" ] || fail "the folder in the log's place was moved"
