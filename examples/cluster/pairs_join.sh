#!/bin/bash
# Merges the parts of a pair run:
#   pairs_join.sh DIR M
# checks that DIR/pairs.0 ... DIR/pairs.(M-1) are all there, prints the pairs
# of each part, and sorts them on the two matrix numbers into DIR/pairs.txt,
# which is then the output of one run on one machine.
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
    echo "part $k: $(wc -l < "$part") pairs"
    parts+=("$part")
done
LC_ALL=C sort -k2.2b,2n -k3.2b,3n "${parts[@]}" > "$dir/pairs.txt.part"
mv "$dir/pairs.txt.part" "$dir/pairs.txt"
echo "Total: $(wc -l < "$dir/pairs.txt") pairs in $dir/pairs.txt"
