# The interrupt key at the second question stops as q does: the kept first
# matrix and the trailer are written, and the status is 128 + SIGINT. The
# screen is cleared without erasing the terminal's scrollback.
pty_run "y\n^C" "${TMPDIR:-/tmp}/screen.$$" handpick < streams/example1.txt; s=$?
grep -c "Keep this matrix?" "${TMPDIR:-/tmp}/screen.$$" >&2
printf 'scrollback erased: %s\n' "$(grep -c "$(printf '\033\\[3J')" "${TMPDIR:-/tmp}/screen.$$")" >&2
rm -f "${TMPDIR:-/tmp}/screen.$$"; exit $s
