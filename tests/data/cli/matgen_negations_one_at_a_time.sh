# The negations of an order are walked one at a time, not listed first: the
# twelve-element chain has 1,352,078 order-reversing maps, and the first
# matrices come at once in a few megabytes (listing them took 2.5 GB).
tmp=$(mktemp -d)
mkfifo "$tmp/out"
matgen -q -j 1 -s 12 -o chain -N reversing 'p -> (q -> p)' > "$tmp/out" &
pid=$!
exec 3< "$tmp/out"
head -c 2000 <&3 > "$tmp/first"
# The pipe stays open on descriptor 3, so matgen waits rather than ends.
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
kill $pid
exec 3<&-
wait $pid 2> /dev/null
echo "the first $(wc -c < "$tmp/first") bytes"
[ "$peak" -lt 204800 ] && echo "peak under 200 MiB"
head -n 3 "$tmp/first"
rm -rf "$tmp"
