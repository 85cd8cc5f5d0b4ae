f=${TMPDIR:-/tmp}/split.$$
streamgen -s 10 -z 2-6 -m 120 -f 1000010 > "$f"
homomorphic "$f" > "$f.all"
for r in 0 1 2; do homomorphic -r "$r/3" "$f" > "$f.part$r"; done
sort -k2.2b,2n -k3.2b,3n "$f.part0" "$f.part1" "$f.part2" > "$f.merged"
cmp "$f.all" "$f.merged" && echo merged
rm -f "$f" "$f".*
