# A pair run killed in the middle leaves whole lines only, and no "# complete"
# line, so pairs_join.sh refuses the part; a whole run with -e ends with the
# line, and the part is merged.
tmp=$(mktemp -d)
matgen -q --orders -s 9 -o lattice > "$tmp/lattices.txt"
# The part exists before the run starts, so the first look at its size
# does not race the shell opening it.
: > "$tmp/pairs.0"
nonconst -q -e -j 1 "$tmp/lattices.txt" > "$tmp/pairs.0" &
pid=$!
# Killed once it has written (at least two writes of 64 KB); on a loaded
# machine that may take a while.
for _ in $(seq 1 2400); do
    [ "$(wc -c < "$tmp/pairs.0")" -gt 140000 ] && break
    sleep 0.05
done
kill -9 $pid
wait $pid 2> /dev/null
[ "$(tail -c 1 "$tmp/pairs.0" | od -An -tx1 | tr -d ' ')" = 0a ] && echo "killed: the part ends with a whole line"
grep -c '^# complete' "$tmp/pairs.0"
../../examples/cluster/pairs_join.sh "$tmp" 1 2>&1 | sed "s|$tmp|DIR|g"
homomorphic -q -e streams/example1.txt > "$tmp/pairs.0"
tail -n 1 "$tmp/pairs.0"
../../examples/cluster/pairs_join.sh "$tmp" 1 | sed "s|$tmp|DIR|g"
homomorphic -q streams/example1.txt | cmp - "$tmp/pairs.txt" && echo "merged: the pairs of one run"
rm -rf "$tmp"
