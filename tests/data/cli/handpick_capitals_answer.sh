# Capital answers count as their small letters: N drops the first matrix, Y
# keeps the second, Q stops.
pty_run "NYQ\n" "${TMPDIR:-/tmp}/screen.$$" handpick < streams/example1.txt; s=$?; grep -c "Keep this matrix?" "${TMPDIR:-/tmp}/screen.$$" >&2; rm -f "${TMPDIR:-/tmp}/screen.$$"; exit $s
