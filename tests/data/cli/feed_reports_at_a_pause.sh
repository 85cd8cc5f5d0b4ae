# A producer that writes a bad token and then pauses: with -j 2 the token
# feed hands on what it has read when the pipe pauses, so the fault is
# reported while the producer still waits, as with -j 1.
dir=$(mktemp -d)
streamgen -s 3 -z 7-7 -m 700 -f 1000010 > "$dir/big.txt"
head -c $(( $(wc -c < "$dir/big.txt") - 200 )) "$dir/big.txt" > "$dir/cut.txt"
pad=$(head -c 20000 /dev/zero | tr '\0' ' ')
for j in 1 2; do
    rm -f "$dir/late"
    { cat "$dir/cut.txt"; printf ' x y %s\n' "$pad"; sleep 2; touch "$dir/late"; } |
        { kernsel -j $j > /dev/null 2> "$dir/err"; status=$?
          if [ -e "$dir/late" ]; then when=late; else when="at once"; fi
          echo "-j $j: status $status, reported $when: $(tail -n 1 "$dir/err")"; }
done
rm -rf "$dir"
