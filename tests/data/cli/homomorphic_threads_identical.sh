f=${TMPDIR:-/tmp}/pairs.$$
streamgen -s 9 -z 2-7 -m 300 -f 1000010 -c 1:s > "$f"
homomorphic -j 1 "$f" > "$f.1"
homomorphic -j 8 "$f" > "$f.8"
nonconst -j 1 "$f" > "$f.n1"
nonconst -j 8 "$f" > "$f.n8"
cmp "$f.1" "$f.8" && cmp "$f.n1" "$f.n8" && echo identical
wc -l < "$f.1" | tr -d ' ' > "$f.count"
[ "$(cat "$f.count")" -gt 300 ] && echo "more lines than matrices"
rm -f "$f" "$f.1" "$f.8" "$f.n1" "$f.n8" "$f.count"
