# matcat's faults: a file of another header, a truncated or bad file, a file
# that cannot be opened, and an input that is the output. Each ends with one
# message naming the file (and the line) and status 1. Every header is read
# before anything is written, so a bad or another header leaves the output
# empty. A fault inside a later file leaves the matrices before it without
# their end marks, so the next reader sees the output is incomplete.
streams=$PWD/streams
dir=$(mktemp -d)
cd "$dir" || exit 1
run() { # the command's standard error, its status, then what it wrote
    "$@" > out.txt 2> err.txt
    status=$?
    tail -n 1 err.txt
    echo "status $status; $(wc -c < out.txt) bytes written; read back: $(matcat -c out.txt 2>&1 | tail -n 1)"
}
matgen -q -s 2-3 -o chain -d top 'p -> (q -> p)' > two.txt
cp "$streams/boolean2.txt" boolean2.txt
matcat -c two.txt
run matcat two.txt boolean2.txt
head -c 120 two.txt > truncated.txt
run matcat two.txt truncated.txt
sed 's/^ 1 1 0 1$/ 1 x 0 1/' two.txt > bad.txt
run matcat two.txt bad.txt
run matcat two.txt missing.txt
matcat - < truncated.txt 2>&1 | tail -n 1
cp two.txt again.txt
matcat two.txt again.txt >> again.txt 2> err.txt
echo "status $?"; tail -n 1 err.txt; matcat -c again.txt
matcat -c two.txt truncated.txt 2>&1 | tail -n 1
for bad in 0-3 3-2 x 4 -; do matcat -p "$bad" two.txt 2>&1 | tail -n 2; done
matcat two.txt -p 2>&1 | tail -n 2
matcat -r 2/2 two.txt 2>&1 | tail -n 2
matcat -j 2 two.txt 2>&1 | tail -n 2
# A first file cut off in the middle, its header with a necessity and three
# connectives: the stream written so far has no end marks, so it does not
# read as a whole stream.
streamgen -s 7 -z 2-3 -m 30 -f 1000001 -c 0:t,1:s,2:d > levels.txt
head -c 400 levels.txt > cut.txt
matcat cut.txt > out.txt 2> err.txt
echo "status $?; $(tail -n 1 err.txt)"
tail -n 1 out.txt
echo "read back: $(matcat -c out.txt 2>&1 | tail -n 1)"
cd / && rm -rf "$dir"
