# -h lists the options on standard error and ends with 0, without a log.
run_installer -h
expect_rc 0
expect_in err "Usage of TavoroInstaller:"
expect_in err "  -manifest string"
expect_in err "매니페스트 URL (default \"http://127.0.0.1:8090/manifest.json\")"
[ ! -f "$LOG" ] || fail "help must not open the log"
