# The HTML page of a small stream, byte for byte, with the homomorphisms of
# its pair file as links; the labels of a selector's full view on their
# cards; outside text in names shown as text (no tag of the stream's own);
# and what is refused: --pairs without --to html, a pair file that cannot be
# read or holds a line that is not a pair, a label file without headings,
# a pair or label file of another stream, and a pair or label file named as
# the output.
streams=$PWD/streams
dir=$(mktemp -d)
cd "$dir" || exit 1
homomorphic "$streams/example1.txt" > pairs.txt
matconv --to html --pairs pairs.txt "$streams/example1.txt"
isosel -x -P "$streams/iso_copies.txt" > labels.txt
matconv --to html --labels labels.txt "$streams/iso_copies.txt" | sed 's/<a [^>]*>//g; s/<\/a>//g' |
    grep -o '<div class="label">[^<]*</div>' | head -n 4
echo "tags in the names' page: $(matconv --to html "$streams/html_names.txt" | grep -o '<script' | wc -l)"
matconv --to html "$streams/html_names.txt" | grep -o 'data-text="m1 [^"]*"'
matconv --to json --pairs pairs.txt "$streams/example1.txt"; echo "status $?"
matconv --to html --pairs absent.txt "$streams/example1.txt" > /dev/null; echo "status $?"
printf 'Homomorphism m1 m2\nsomething else\n' > bad.txt
matconv --to html --pairs bad.txt "$streams/example1.txt" > /dev/null; echo "status $?"
matconv --to html --labels bad.txt "$streams/example1.txt" > /dev/null; echo "status $?"
# A pair or label file of another stream (it names matrices this one does
# not hold) is refused, and the page is left without its end.
printf 'Homomorphism m1 m99\n' > far.txt
matconv --to html --pairs far.txt "$streams/example1.txt" > page.html; echo "status $?, $(grep -c '</html>' page.html) ends"
printf ' Matrix m99\n Isomorphic to matrix 1\n' > far.txt
matconv --to html --labels far.txt "$streams/example1.txt" > page.html; echo "status $?, $(grep -c '</html>' page.html) ends"
# A label "Isomorphic to matrix N" links to that card.
matconv --to html --labels labels.txt "$streams/iso_copies.txt" | grep -o '<div class="label">[^/]*</a>' | head -n 2
# A pair or label file that is also the output is refused before it is lost.
cp pairs.txt same.txt
matconv --to html --pairs same.txt "$streams/example1.txt" same.txt; echo "status $?, $(wc -l < same.txt) lines kept"
matconv --to html --labels labels.txt "$streams/iso_copies.txt" >> labels.txt; echo "status $?, $(grep -c Matrix labels.txt) headings kept"
cd / && rm -rf "$dir"
