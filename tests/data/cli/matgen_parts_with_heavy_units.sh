# A part of -r on several threads searches a unit that outgrows its first
# budget on every thread, in the unit's turn: the part is the one thread's
# byte for byte, and the parts make the whole (integral residuated lattices
# of 8 elements, whose heaviest units outgrow the budget).
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
set -- -o lattice -d top -R -O 'p o (q o r) = (p o q) o r' 'p o (q -> q) = p' '(q -> q) o p = p' \
    'p o (q v r) = (p o q) v (p o r)'
total=0
for k in 0 1 2; do
    matgen -q -s 8 -j 1 -r "$k/3" "$@" > "$dir/one"
    matgen -q -s 8 -j 4 -r "$k/3" "$@" > "$dir/four"
    if cmp -s "$dir/one" "$dir/four"; then same=same; else same=DIFFERENT; fi
    count=$(isosel -c < "$dir/one")
    total=$((total + count))
    echo "part $k of 3: $count matrices, on four threads the $same bytes"
done
echo "in all: $total; the whole: $(matgen -q -c -s 8 "$@" | tail -n 1 | tr -dc 0-9)"
