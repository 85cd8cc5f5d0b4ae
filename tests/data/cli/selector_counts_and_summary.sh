# -c on every selector: the number kept and nothing else; -v: what was read
# and kept, and the time, on standard error; matcat's counts by size and its
# selection by size.
tmp=$(mktemp -d)
for p in kernsel seedsel anchorsel "isosel" "tautsel -e p->p"; do
    # shellcheck disable=SC2086
    printf '%s: %s\n' "$p" "$($p -c ../../examples/lukasiewicz.txt)"
done
kernsel -x -c ../../examples/lukasiewicz.txt
kernsel -v ../../examples/lukasiewicz.txt 2>&1 >/dev/null | sed 's/[0-9.]* s$/T s/'
isosel -c -v ../../examples/lukasiewicz.txt 2>&1 | sed 's/[0-9.]* s$/T s/'
matgen -v -c -s 2 -o chain -d top 'p -> p' 2>&1 | sed 's/[0-9.]* s$/T s/'
matgen -q -s 2-3 -o lattice -d top 'p -> (q -> p)' > "$tmp/family.txt"
matcat --sizes "$tmp/family.txt"
matcat -s 3 "$tmp/family.txt" | matcat --sizes
matcat -s 2-3 -c "$tmp/family.txt" "$tmp/family.txt"
matcat --sizes -p 1-10 "$tmp/family.txt"
rm -rf "$tmp"
