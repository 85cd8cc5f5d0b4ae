#!/bin/sh
# matgen's partial orders against another generator's: the number of
# partial orders of 2 to 7 elements up to isomorphism that nauty's
# nauty-genposetg counts. Skipped (77) where it is not installed, unless
# REQUIRE_ENGINES is set (CI installs it).
set -u
bin=$1
command -v nauty-genposetg >/dev/null 2>&1 || {
    echo "nauty-genposetg not found: skipped"
    [ -n "${REQUIRE_ENGINES:-}" ] && exit 1
    exit 77
}
status=0
for n in 2 3 4 5 6 7; do
    theirs=$(nauty-genposetg "$n" q 2>&1 | sed -n 's/^>Z \([0-9]*\) posets generated.*/\1/p')
    ours=$("$bin/matgen" --orders -c -s "$n" -o poset | sed -n 's/^Total: \([0-9]*\) matrices$/\1/p')
    if [ -z "$theirs" ] || [ "$theirs" != "$ours" ]; then
        echo "posets of $n elements: nauty-genposetg '$theirs', matgen '$ours'"
        status=1
    fi
done
[ "$status" = 0 ] && echo "posets of 2 to 7 elements: the same counts"
exit "$status"
