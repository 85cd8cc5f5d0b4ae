# A stream through LADR interpretations and UACalc algebras and back gives the
# same matrices (compared as JSON, table by table): connective names that the
# formats cannot hold come back from the writer's note.
tmp=$(mktemp -d)
for f in ../../examples/lukasiewicz.txt streams/connectives.txt streams/tex_all.txt; do
    matconv --to json "$f" > "$tmp/a.json" 2> /dev/null
    for format in ladr ua; do
        matconv --to "$format" "$f" 2> /dev/null | matconv --from "$format" | matconv --to json > "$tmp/b.json"
        cmp -s "$tmp/a.json" "$tmp/b.json" && echo "$format $(basename "$f"): the same matrices"
    done
done
matconv --to ladr streams/connectives.txt | head -n 13
rm -rf "$tmp"
