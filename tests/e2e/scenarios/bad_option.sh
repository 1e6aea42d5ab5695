# An unknown option names the problem, lists the options and ends with 2.
run_installer -batch --bogus
expect_rc 2
expect_in err "flag provided but not defined: -bogus"
expect_in err "  -batch"
