# Three-element matrices on three threads: the same pairs as on one (and,
# built with ThreadSanitizer, no race between a thread copying a record's
# tables and one writing the next record's facts).
tmp=$(mktemp -d)
streamgen -s 11 -z 3-3 -m 300 > "$tmp/three.txt"
homomorphic -q -j 1 "$tmp/three.txt" > "$tmp/one"
homomorphic -q -j 3 "$tmp/three.txt" | cmp - "$tmp/one" && echo "homomorphic: -j 3 as -j 1, $(wc -l < "$tmp/one") pairs"
nonconst -q -j 1 "$tmp/three.txt" > "$tmp/one"
nonconst -q -j 3 "$tmp/three.txt" | cmp - "$tmp/one" && echo "nonconst: -j 3 as -j 1, $(wc -l < "$tmp/one") pairs"
rm -rf "$tmp"
