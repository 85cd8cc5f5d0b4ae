# From a pair line to the two tables: -P and matconv --to text head every
# matrix with its position in the input, the mN of the pair programs, the same
# on every thread count.
tmp=$(mktemp -d)
homomorphic -q streams/example1.txt | head -n 1
kernsel -P streams/example1.txt > "$tmp/one.txt"
kernsel -P -j 4 streams/example1.txt | cmp - "$tmp/one.txt" && echo "-P on 4 threads: the same"
grep -c '^ Matrix m' "$tmp/one.txt"
sed -n '/^ Matrix m3$/,/^ Matrix m4$/p' "$tmp/one.txt"
matconv --to text streams/example1.txt | grep '^ Matrix m' | tr '\n' ' '
echo
seedsel -P -x streams/example1.txt | grep '^ Matrix m' | tr '\n' ' '
echo
rm -rf "$tmp"
