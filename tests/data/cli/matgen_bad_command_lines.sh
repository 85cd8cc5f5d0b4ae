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
rm -f out
