# PROGRAM [options] [INFILE [OUTFILE]], - for standard input or output; the
# pair programs read - as standard input. An output that is the input is
# refused before anything is written.
examples=$PWD/../../examples
streams=$PWD/streams
dir=$(mktemp -d)
cd "$dir" || exit 1
kernsel "$examples/classic.txt" | md5sum
kernsel - < "$examples/classic.txt" | md5sum
kernsel "$examples/classic.txt" out; md5sum < out
kernsel - - < "$examples/classic.txt" | md5sum
typeset "$streams/example1.txt" out; tail -n 1 out
matconv --to json "$streams/boolean2.txt" out; head -c 40 out; echo
homomorphic -q - < "$streams/example1.txt"
cp "$streams/example1.txt" in
seedsel in in; echo "status $?"; md5sum < in
kernsel a b c; echo "status $?"
cd / && rm -rf "$dir"
