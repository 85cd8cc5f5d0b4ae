# The residuation written in implication form and in fusion form make the
# same class: the same count, and the two streams together hold no class
# that one alone lacks.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for d in filter top; do
    matgen -q -s 2-7 -d $d -R -O 'p o q = q o p' '(p o q) o r = p o (q o r)' > "$dir/fusion"
    matgen -q -s 2-7 -d $d -R -O '(p -> (q -> r)) -> (q -> (p -> r))' \
        '(q -> (r -> p)) -> ((q o r) -> p)' '((q o r) -> p) -> (q -> (r -> p))' > "$dir/implication"
    echo "-d $d: $(isosel -c < "$dir/fusion") $(isosel -c < "$dir/implication")" \
        "$(matcat "$dir/fusion" "$dir/implication" | isosel -c)"
done
