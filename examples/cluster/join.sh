#!/bin/bash
# Joins the parts of a study:
#   join.sh DIR M
# checks that the M parts DIR/part.0 ... DIR/part.(M-1) are all there and
# are whole streams (matcat -c reads each to its end marks), prints the
# matrices of each part and the total, and joins the parts, in the order of
# their numbers, into DIR/study.txt. A missing or broken part is named and
# the status is 1; DIR/study.txt is written only when every part is whole.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: join.sh DIR M" >&2
    exit 2
fi
dir=$1
m=$2
parts=()
bad=0
for ((k = 0; k < m; k++)); do
    part=$dir/part.$k
    if [ ! -f "$part" ]; then
        echo "part $k is missing: $part" >&2
        bad=$((bad + 1))
    elif ! count=$(matcat -c "$part"); then
        echo "part $k is not a whole stream: $part" >&2
        bad=$((bad + 1))
    else
        echo "part $k: $count matrices"
        parts+=("$part")
    fi
done
if [ "$bad" -gt 0 ]; then
    echo "$bad of $m parts missing or broken: nothing joined" >&2
    exit 1
fi
matcat "${parts[@]}" > "$dir/study.txt.part"
mv "$dir/study.txt.part" "$dir/study.txt"
echo "Total: $(matcat -c "$dir/study.txt") matrices in $dir/study.txt"
