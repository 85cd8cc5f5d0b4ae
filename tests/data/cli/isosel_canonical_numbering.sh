# -C writes every kept matrix in its canonical numbering as a well-formed
# stream: written again, nothing changes; no two of them are copies; and
# the classes are those of the input.
streams=$PWD/streams
dir=$(mktemp -d)
cd "$dir" || exit 1
isosel -C "$streams/iso_copies.txt" > canonical.txt
passthrough 2 1 < canonical.txt | cmp - canonical.txt && echo "a well-formed stream"
isosel -C canonical.txt | cmp - canonical.txt && echo "its own canonical form"
isosel -x -c canonical.txt
isosel -c canonical.txt
isosel -x -C "$streams/iso_copies.txt" | isosel -c
kernsel -j 1 canonical.txt | isosel -c
isosel "$streams/iso_copies.txt" | kernsel -j 1 | isosel -c
cd / && rm -rf "$dir"
