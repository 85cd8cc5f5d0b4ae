# isosel -C writes each kept matrix in a numbering under which the reader
# derives the derived tables again as they were: join and meet over orders
# that are no lattice, fusions that do not residuate. So what it writes is
# the algebra it kept: as many classes as matrices, kept and written
# together, and the same homomorphisms. The matrix of the report and its own
# -C output are one class.
dir=$(mktemp -d)
for s in 1 2 3 4 5 6; do
    case $s in
    1|2) streamgen -s $s -z 2-4 -m 400 -o any -f 1000010 > "$dir/in.txt" ;;
    3|4) streamgen -s $s -z 2-4 -m 400 -o poset -f 1000110 > "$dir/in.txt" ;;
    *) streamgen -s $s -z 2-5 -m 300 -o any -f 1000111 -c 2:b > "$dir/in.txt" ;;
    esac
    isosel < "$dir/in.txt" > "$dir/kept.txt"
    isosel -C < "$dir/in.txt" > "$dir/canon.txt"
    kept=$(matcat -c "$dir/kept.txt")
    together=$(matcat "$dir/kept.txt" "$dir/canon.txt" | isosel -c)
    pairs_kept=$(homomorphic -q "$dir/kept.txt" | wc -l)
    pairs_canon=$(homomorphic -q "$dir/canon.txt" | wc -l)
    echo "seed $s: $kept kept, $together classes with the -C output; pairs $pairs_kept and $pairs_canon"
done
printf ' 1 0 0 1 1 0 1\n 0\n 2\n 1 0 2\n 1 1 0 0 1 0 0 0 1\n 1 0 0\n 1 2 2 1 2 0 2 0 1\n 1 0 1\n -1\n -1\n -1\n -1\n 2 1 0\n 1 0 1 0 1 0 0 0 1\n 1 0 0\n 2 1 1 1 2 0 2 0 1\n 2 2 0\n -1 -1 -1 -1 -1\n' > "$dir/report.txt"
isosel -C < "$dir/report.txt" > "$dir/report-C.txt"
echo "the report: $(isosel -c < "$dir/report.txt") classes, its -C output $(isosel -c < "$dir/report-C.txt"), together $(matcat "$dir/report.txt" "$dir/report-C.txt" | isosel -c)"
rm -rf "$dir"
