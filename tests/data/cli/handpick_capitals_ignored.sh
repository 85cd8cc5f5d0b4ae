pty_run "YNy\nN n\nQ y\n" "${TMPDIR:-/tmp}/screen.$$" handpick < streams/example1.txt; s=$?; grep -c "Keep this matrix?" "${TMPDIR:-/tmp}/screen.$$" >&2; rm -f "${TMPDIR:-/tmp}/screen.$$"; exit $s
