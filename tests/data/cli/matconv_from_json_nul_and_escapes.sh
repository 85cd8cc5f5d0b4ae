# A NUL byte is a fault of its line, at its start or after the object, and
# /dev/zero ends at once; an escape JSON does not have and a raw control
# character in a string are refused (RFC 8259). Each: one message naming the
# line, status 1, and the bytes written so far, without end marks.
tmp=$(mktemp -d)
matconv --to json ../../examples/classic.txt > "$tmp/all.json"
run() { # what is written, then the last line of standard error and the status
    matconv --from json > "$tmp/out.txt" 2> "$tmp/err.txt"
    status=$?
    echo "$(tail -n 1 "$tmp/err.txt"); status $status; written: $(wc -c < "$tmp/out.txt") bytes"
}
{ printf '\0'; cat "$tmp/all.json"; } | run
{ head -n 1 "$tmp/all.json"; sed -n 2p "$tmp/all.json" | tr -d '\n'; printf '\0junk\n'; } | run
timeout 10 matconv --from json /dev/zero 2>&1 | tail -n 1
timeout 10 matconv --from ladr /dev/zero 2>&1 | tail -n 1
timeout 10 matconv --from ua /dev/zero 2>&1 | tail -n 1
head -n 1 "$tmp/all.json" | sed 's/"connectives":\[\]/"connectives":[{"name":"a\\q","arity":0}]/' | run
head -n 1 "$tmp/all.json" | sed 's/"connectives":\[\]/"connectives":[{"name":"a\tb","arity":0}]/' | run
# The escapes JSON has are taken: \/ is a slash.
head -n 1 "$tmp/all.json" | sed 's/"connectives":\[\]/"connectives":[{"name":"a\\\/b","arity":0}]/; s/"join"/"con":[0],"join"/' | run
rm -rf "$tmp"
