# Families from axioms: the counts, every matrix valid input of tautsel that
# satisfies the axioms, no two isomorphic, the same bytes on every number of
# threads, and parts of -r that add up to the whole.
family="-s 2-5 -R -O"
set -- 'p o q -> q o p' '(p o q) o r -> p o (q o r)' 'p o (q o r) -> (p o q) o r'
# shellcheck disable=SC2086
matgen -c $family "$@"
# shellcheck disable=SC2086
matgen $family "$@" | tautsel -j 1 "$@" | isosel -c
# shellcheck disable=SC2086
matgen $family "$@" | tautsel -j 1 -x "$@" | isosel -c
# shellcheck disable=SC2086
matgen $family "$@" | isosel -x -c
# shellcheck disable=SC2086
one=$(matgen -j 1 $family "$@" | md5sum)
# shellcheck disable=SC2086
many=$(matgen -j 4 $family "$@" | md5sum)
[ "$one" = "$many" ] && echo "-j 1 and -j 4: the same"
total=0
for part in 0 1 2; do
    # shellcheck disable=SC2086
    count=$(matgen -r $part/3 $family "$@" | isosel -c)
    total=$((total + count))
done
echo "the parts: $total"
# The order level alone is shared out the same way: the parts are disjoint
# and together the whole.
whole=$(mktemp)
matgen -q --orders -s 2-6 -o poset > "$whole"
for part in 0 1 2; do matgen -q --orders -s 2-6 -o poset -r $part/3 > "$whole.$part"; done
echo "orders: $(matcat -c "$whole") in all, parts $(matcat -c "$whole.0") $(matcat -c "$whole.1")" \
    "$(matcat -c "$whole.2"), joined $(matcat "$whole.0" "$whole.1" "$whole.2" | isosel -c) classes," \
    "with the whole $(matcat "$whole.0" "$whole.1" "$whole.2" "$whole" | isosel -c)"
rm -f "$whole" "$whole".?
# The orders of a size are found on every thread, and joined in order.
one=$(matgen -q --orders -j 1 -s 2-8 -o poset | md5sum)
many=$(matgen -q --orders -j 4 -s 2-8 -o poset | md5sum)
[ "$one" = "$many" ] && echo "orders on -j 1 and -j 4: the same"
one=$(matgen -q --orders -j 1 -s 2-11 -o lattice | md5sum)
many=$(matgen -q --orders -j 4 -s 2-11 -o lattice | md5sum)
[ "$one" = "$many" ] && echo "lattices on -j 1 and -j 4: the same"
# shellcheck disable=SC2086
one=$(matgen -j 1 -r 1/3 $family "$@" | md5sum)
# shellcheck disable=SC2086
many=$(matgen -j 4 -r 1/3 $family "$@" | md5sum)
[ "$one" = "$many" ] && echo "a part on -j 1 and -j 4: the same"
# Six elements take long enough for the threads to take over in the middle
# of a unit, from the part the first thread stopped at.
# shellcheck disable=SC2086
one=$(matgen -j 1 -s 6 -R -O "$@" | md5sum)
# shellcheck disable=SC2086
many=$(matgen -j 4 -s 6 -R -O "$@" | md5sum)
[ "$one" = "$many" ] && echo "six elements on -j 1 and -j 4: the same"
# One unit a size, chains: a unit too large for its budget of nodes is cut
# into runs of prefixes searched on every thread, and written in order.
one=$(matgen -j 1 -s 2-9 -o chain -R -O "$@" | md5sum)
many=$(matgen -j 4 -s 2-9 -o chain -R -O "$@" | md5sum)
[ "$one" = "$many" ] && echo "chains, heavy units, on -j 1 and -j 4: the same"
one=$(matgen -j 1 -c -s 2-9 -o chain -R -O "$@")
many=$(matgen -j 4 -c -s 2-9 -o chain -R -O "$@")
[ "$one" = "$many" ] && echo "$many" | tail -n 1
matgen -c -s 2-4 -o chain -N involution -d top '~~p -> p' 'p, p -> q / q' 'p -> (q -> p)' \
    '(p -> (q -> r)) -> ((p -> q) -> (p -> r))'
matgen -c -s 2-3 -o poset -N reversing -d upset 'p -> ~~p' -n '~p -> p'
matgen -s 3 -o chain -d top 'p -> (q -> p)' '(p -> (q -> r)) -> ((p -> q) -> (p -> r))' -p | grep -c Implication
