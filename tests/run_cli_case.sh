#!/bin/sh
# Runs one end-to-end case: NAME.sh with the built programs first on PATH, its
# standard output, standard error and exit status compared byte for byte with
# NAME.stdout, NAME.stderr (empty when absent) and NAME.status (0 when absent).
case_file=$1
bin_dir=$2
base=${case_file%.sh}
PATH=$bin_dir:$PATH
export PATH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$case_file" >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
fail=0
if ! cmp -s "$tmp/stdout" "$base.stdout"; then
    echo "standard output differs from $base.stdout:"
    diff "$base.stdout" "$tmp/stdout" | head -40
    fail=1
fi
expected_err=/dev/null
[ -f "$base.stderr" ] && expected_err=$base.stderr
if ! cmp -s "$tmp/stderr" "$expected_err"; then
    echo "standard error differs from $expected_err:"
    diff "$expected_err" "$tmp/stderr" | head -40
    fail=1
fi
expected_status=0
[ -f "$base.status" ] && expected_status=$(cat "$base.status")
if [ "$status" != "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    fail=1
fi
exit $fail
