# Equivalent formulations give the same matrices: the commutative
# residuated lattices (published counts 1, 3, 16, 100, 794, 7,493 on 2 to 7
# elements) with one associativity direction, with both, and with redundant
# axioms besides. Each run's classes are its matrices, and the runs joined
# hold no more classes than one run: the same classes.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
set -- 'p o q -> q o p' '(p o q) o r -> p o (q o r)'
matgen -q -s 2-7 -R -O "$@" > "$dir/one"
matgen -q -s 2-7 -R -O "$@" 'p o (q o r) -> (p o q) o r' > "$dir/both"
matgen -q -s 2-7 -R -O "$@" 'p o (q o r) -> (p o q) o r' 'q o p -> p o q' 'p -> p' > "$dir/more"
matgen -c -s 2-7 -R -O "$@"
for run in one both more; do
    echo "$run: $(isosel -c "$dir/$run") classes in $(matcat -c "$dir/$run") matrices"
done
echo "joined: $(matcat "$dir/one" "$dir/both" "$dir/more" | isosel -c) classes"
