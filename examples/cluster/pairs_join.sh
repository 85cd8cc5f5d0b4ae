#!/bin/bash
# Merges the parts of a pair run:
#   pairs_join.sh DIR M
# checks that DIR/pairs.0 ... DIR/pairs.(M-1) are all there and complete
# (each ends with the line "# complete: P pairs" that homomorphic -e and
# nonconst -e write at the end of a whole run, and holds P pairs), prints the
# pairs of each part, and sorts them on the two matrix numbers into
# DIR/pairs.txt, which is then the output of one run on one machine. A part
# that is missing, cut off or killed is named and nothing is merged.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: pairs_join.sh DIR M" >&2
    exit 2
fi
dir=$1
m=$2
parts=()
for ((k = 0; k < m; k++)); do
    part=$dir/pairs.$k
    if [ ! -f "$part" ]; then
        echo "part $k is missing: $part: nothing merged" >&2
        exit 1
    fi
    mark=$(tail -n 1 "$part")
    lines=$(($(wc -l < "$part") - 1))
    if [ "$mark" != "# complete: $lines pairs" ] || [ -n "$(tail -c 1 "$part")" ]; then
        echo "part $k is not complete (no \"# complete\" line at its end): $part: nothing merged" >&2
        exit 1
    fi
    echo "part $k: $lines pairs"
    parts+=("$part")
done
for part in "${parts[@]}"; do sed '$d' "$part"; done |
    LC_ALL=C sort -k2.2b,2n -k3.2b,3n > "$dir/pairs.txt.part"
mv "$dir/pairs.txt.part" "$dir/pairs.txt"
echo "Total: $(wc -l < "$dir/pairs.txt") pairs in $dir/pairs.txt"
