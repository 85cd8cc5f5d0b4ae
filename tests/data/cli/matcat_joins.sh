# matcat joins streams of one header into one valid stream. Cut at any
# position and joined again, a stream comes back byte for byte: the first
# matrix of each part is written from the level at which it differs from
# the last one written, so shared upper levels are written once. The -r
# parts of a matgen run join into the whole run's set of matrices, and -p
# and -r parts of a stream join back into the stream.
streams=$PWD/streams
dir=$(mktemp -d)
cd "$dir" || exit 1
family="-s 2-4 -R -O"
set -- 'p o q -> q o p' '(p o q) o r -> p o (q o r)' 'p o (q o r) -> (p o q) o r'
# shellcheck disable=SC2086
matgen -q $family "$@" > whole.txt
total=$(matcat -c whole.txt)
echo "whole: $total"
matgen -q -s 3 -o chain -N involution -d top 'p' > empty.txt
# Cut after every position of a stream of three sizes and joined again.
same=0
for cut in $(seq 1 $((total - 1))); do
    matcat -p 1-$cut whole.txt > a.txt
    matcat -p $((cut + 1))-$total whole.txt > b.txt
    matcat a.txt b.txt | cmp -s - whole.txt && same=$((same + 1))
done
echo "cut at $((total - 1)) positions and joined: $same the same bytes"
# Every level, connectives of each arity: the same matrices, compared as
# JSON, one line a matrix (where the stream holds two equal entries under one
# parent the joined stream writes the entry once).
streamgen -s 5 -z 1-3 -m 60 -e 3 -f 1000011 -c 0:t,1:s,2:d > levels.txt
matconv --to json levels.txt > levels.json
same=0
for cut in $(seq 1 59); do
    matcat -p 1-$cut levels.txt > a.txt
    matcat -p $((cut + 1))-60 levels.txt > b.txt
    matcat a.txt - b.txt < empty.txt | matconv --to json | cmp -s - levels.json && same=$((same + 1))
done
echo "every level, cut at 59 positions and joined: $same the same matrices"
for part in 0 1 2; do
    # shellcheck disable=SC2086
    matgen -q -r $part/3 $family "$@" > part$part.txt
    echo "part $part: $(matcat -c part$part.txt)"
done
matcat part0.txt part1.txt part2.txt > joined.txt
echo "joined: $(matcat -c joined.txt), classes $(isosel -c joined.txt)," \
    "classes with the whole run $(matcat joined.txt whole.txt | isosel -c)"
matcat joined.txt | tautsel -j 1 -x "$@" | isosel -c
for res in 0 1 2 3; do matcat -r $res/4 whole.txt > r$res.txt; done
matcat r0.txt r1.txt r2.txt r3.txt | isosel -c
matcat -r 1/4 -p 2-9 whole.txt | matcat -c
# Empty streams (end marks only) join as nothing.
matcat -c empty.txt
matcat empty.txt whole.txt empty.txt | cmp - whole.txt && echo "with empty parts: the same"
matcat empty.txt empty.txt | cmp - empty.txt && echo "empty parts alone: the empty stream"
cd / && rm -rf "$dir"
