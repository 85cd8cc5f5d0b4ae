# A hang-up at the second question (the terminal's master side closed) stops
# as q does, with the kept first matrix and the trailer written, and the
# status is 128 + SIGHUP, also when the signal comes only after the read has
# seen the terminal end (SIGHUP held back until then).
tmp=$(mktemp -d)
for hold in no yes; do
    if [ $hold = yes ]; then PTY_RUN_HOLD_SIGHUP=1; export PTY_RUN_HOLD_SIGHUP; fi
    pty_run 'y\n^H' "$tmp/screen" handpick streams/example1.txt "$tmp/kept.txt"
    echo "signal held back: $hold; status $?; kept: $(matcat -c "$tmp/kept.txt")"
done
rm -rf "$tmp"
