#!/bin/sh
# matconv on generated streams of every header shape: JSON Lines back into a
# stream read back to the same matrices; the XML and JSON read by real parsers
# give the stream's tables (skipped without python3); the Hasse diagrams
# render with Graphviz (skipped without dot); -x is the exact complement of
# the plain run of every selector.
bin_dir=$1
PATH=$bin_dir:$PATH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
skipped=""
strip() { sed 's/^{"number":[0-9]*,//' | sort; }
for seed in 1 2 3 4 5 6 7 8 9 10 11 12; do
    f=$tmp/s$seed.txt
    case $seed in
    1|2|3|4) streamgen -s "$seed" -m 60 -z 1-6 -x > "$f" ;;
    # Partial orders. (Order and designated values other than 0 and 1, which
    # the stream carries, are refused by --from json: they are relations.)
    5|6|7|8) streamgen -s "$seed" -m 60 -z 1-6 -o poset > "$f" ;;
    *) streamgen -s "$seed" -m 60 -z 1-6 -p -o any > "$f" ;;
    esac
    matconv --to json < "$f" > "$f.json" || status=1
    matconv --from json < "$f.json" > "$f.back" || status=1
    matconv --to json < "$f.back" > "$f.json2" || status=1
    cmp -s "$f.json" "$f.json2" || { echo "seed $seed: the JSON round trip changed the matrices"; status=1; }
    # Every matrix lands on exactly one side of each selector.
    strip < "$f.json" > "$f.all"
    for sel in kernsel seedsel anchorsel "tautsel p->p"; do
        set -- $sel
        prog=$1
        shift
        # A random header may name a connective p or -, and then the formula
        # means something else or nothing: such a stream is left out.
        "$prog" "$@" < "$f" > "$f.out" 2> /dev/null || continue
        matconv --to json < "$f.out" | strip > "$f.kept"
        "$prog" -x "$@" < "$f" | matconv --to json | strip > "$f.dropped"
        sort -m "$f.kept" "$f.dropped" | cmp -s - "$f.all" ||
            { echo "seed $seed: $prog -x is not the complement"; status=1; }
    done
done
if command -v python3 >/dev/null 2>&1; then
    python3 "$(dirname "$0")/matconv_check.py" "$bin_dir" "$tmp"/s*.txt || status=1
else
    echo "python3 not found: XML and JSON parser check skipped"
    skipped="$skipped python3"
fi
if command -v dot >/dev/null 2>&1; then
    for f in "$tmp"/s1.txt "$tmp"/s5.txt "$(dirname "$0")"/../examples/*.txt; do
        matconv --to dot < "$f" | dot -Tsvg > /dev/null || { echo "dot failed on $f"; status=1; }
    done
else
    echo "dot not found: rendering skipped"
    skipped="$skipped dot"
fi
# With a part left out for a missing tool the test is reported as skipped
# (status 77), not as passed; a failure of what ran still fails it.
[ "$status" = 0 ] && [ -n "$skipped" ] && exit 77
exit $status
