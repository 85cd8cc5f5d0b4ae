# On 16-element matrices the canonical forms go to the threads; every print
# mode, -C, -x and -c write the same as on one thread.
dir=$(mktemp -d)
cd "$dir" || exit 1
streamgen -s 7 -z 15-15 -m 1500 -f 1000010 > big.txt
for options in "" "-p" "-t" "-C" "-C -p" "-x" "-c" "-x -c"; do
    # shellcheck disable=SC2086
    one=$(isosel -j 1 $options big.txt | md5sum)
    # shellcheck disable=SC2086
    many=$(isosel -j 4 $options big.txt | md5sum)
    [ "$one" = "$many" ] && echo "isosel $options: the same" || echo "isosel $options: differs"
done
isosel -c big.txt
cd / && rm -rf "$dir"
