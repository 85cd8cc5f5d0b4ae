#!/bin/bash
# The cluster scripts on GNU parallel, this machine with four job slots:
# a matgen study in 8 parts, each through kernsel and seedsel, joined with
# matcat, holds the matrices of the one-machine pipeline (compared matrix by
# matrix, as the parts come in another order); a stored stream cut into
# contiguous ranges, each selected on its own, joins into the bytes of one
# selection. Skipped (77) without parallel, unless REQUIRE_ENGINES is set.
#   tests/cluster_parallel.sh BUILD_BIN_DIR SOURCE_DIR
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
source_dir=$2
if ! command -v parallel > /dev/null 2>&1; then
    echo "GNU parallel not found"
    [ -n "${REQUIRE_ENGINES:-}" ] && exit 1
    exit 77
fi
PATH=$bin_dir:$PATH
export PATH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cluster=$source_dir/examples/cluster
family=(-s 2-5 -R -O 'p o q -> q o p' '(p o q) o r -> p o (q o r)' 'p o (q o r) -> (p o q) o r')
# Each matrix as a line of JSON without its position, sorted: the same
# lines are the same matrices.
matrices() { matconv --to json "$1" | sed 's/"number":[0-9]*,//' | LC_ALL=C sort; }

matgen -q "${family[@]}" | kernsel | seedsel > "$tmp/one.txt"
"$cluster/parallel_study.sh" -S 4/: "$tmp/study" 8 "${family[@]}" > "$tmp/report"
cat "$tmp/report"
want=$(matcat -c "$tmp/one.txt")
grep -qx "Total: $want matrices in $tmp/study/study.txt" "$tmp/report"
cmp <(matrices "$tmp/one.txt") <(matrices "$tmp/study/study.txt")
echo "8 parts on 4 job slots: the $want matrices of one run"
# A failing part fails the run and joins nothing.
if "$cluster/parallel_study.sh" -S 2/: "$tmp/bad" 4 -s 2-3 'p ->' > /dev/null 2>&1; then
    echo "a study with a bad axiom succeeded"
    exit 1
fi
[ ! -e "$tmp/bad/study.txt" ]
echo "a bad axiom: the run fails, nothing joined"

# Contiguous ranges of a stream, selected on their own, join in its order.
matgen -q -s 2-3 -N involution -d upset 'p -> p' > "$tmp/made.txt"
matcat -p 1-3000 "$tmp/made.txt" > "$tmp/all.txt"
tautsel -j 1 'p -> (q -> p)' < "$tmp/all.txt" > "$tmp/selected.txt"
seq 0 5 | parallel -S 3/: --halt now,fail=1 "matcat -p \$(({} * 500 + 1))-\$(({} * 500 + 500)) \
    $tmp/all.txt | tautsel -j 1 'p -> (q -> p)' > $tmp/range.{}"
matcat "$tmp"/range.{0..5} | cmp - "$tmp/selected.txt"
echo "6 contiguous ranges selected apart: the bytes of one selection" \
    "($(matcat -c "$tmp/selected.txt") of 3000 matrices)"
