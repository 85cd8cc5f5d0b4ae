# Every predicate on a large generated stream: -j 1 and -j 8 write the same bytes
# in every print mode, also when the stream ends with a fault.
f=${TMPDIR:-/tmp}/threads.$$
streamgen -s 17 -z 1-9 -b 3000000 -x > "$f"
head -c 2000000 "$f" > "$f.cut"
same=yes
for prog in "kernsel" "seedsel" "anchorsel" "passthrough 2"; do
    for mode in -u -p -t; do
        for input in "$f" "$f.cut"; do
            case $prog in
            passthrough*) a=$(passthrough "$(echo "$mode" | tr -d - | tr upt 213)" 1 < "$input" 2>&1 | md5sum)
                          b=$(passthrough "$(echo "$mode" | tr -d - | tr upt 213)" 8 < "$input" 2>&1 | md5sum) ;;
            *) a=$($prog -j 1 "$mode" < "$input" 2>&1 | md5sum)
               b=$($prog -j 8 "$mode" < "$input" 2>&1 | md5sum) ;;
            esac
            [ "$a" = "$b" ] || { same=no; echo "$prog $mode $input differ"; }
        done
    done
done
rm -f "$f" "$f.cut"
echo "identical: $same"
