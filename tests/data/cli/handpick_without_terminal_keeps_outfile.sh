# Without a terminal handpick stops before it opens anything: an OUTFILE
# keeps what it held.
tmp=$(mktemp -d)
echo "what was there" > "$tmp/kept.txt"
setsid -w handpick streams/example1.txt "$tmp/kept.txt" < /dev/null 2>&1 | tail -n 1
cat "$tmp/kept.txt"
rm -rf "$tmp"
