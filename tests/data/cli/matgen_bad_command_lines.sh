# Each fault of the command line: one line naming it after the banner, the
# usage, status 1, nothing written.
matgen 'p ->' > out; echo "status $? $(wc -c < out)"
matgen -o tree 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -N half 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -d none 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -s 1-4 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -s 4-3 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -o poset -d top 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -f /nonexistent 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen 'p & q -> p' -o poset > out; echo "status $? $(wc -c < out)"
matgen -C 'f/3' 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -C '2f/1' 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -C 'v/2' 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -C f/1 -C f/2 'p -> p' > out; echo "status $? $(wc -c < out)"
matgen -C > out; echo "status $? $(wc -c < out)"
matgen --orders -b > out; echo "status $? $(wc -c < out)"
matgen 'f(p) -> p' > out; echo "status $? $(wc -c < out)"
rm -f out
