# Two numberings of one three-element matrix (0 < 1, 0 < 2, with 1 and 2
# swapped) whose implication does not residuate: the fusion the reader derives
# (the first c with a <= b -> c) depends on the numbering, and the programs
# read it (the header has has_fus), so isosel keeps both. Without has_fus no
# program reads the fusion, and the pair is one class.
tmp=$(mktemp -d)
printf ' 0 0 0 0 1 1 0\n 0\n 2\n 1 1 1 0 1 0 0 0 1\n 0 1 0\n 0 1 1 0 1 1 0 1 1\n -1\n 0 0 1\n 0 2 2 0 2 2 0 2 2\n -1 -1 -1 -1\n' > "$tmp/pair.txt"
isosel -c "$tmp/pair.txt"
matconv --to json "$tmp/pair.txt" | grep -o '"fus":.*"fus_ok":[a-z]*'
sed '1s/.*/ 0 0 0 0 0 1 0/' "$tmp/pair.txt" | isosel -c
rm -rf "$tmp"
