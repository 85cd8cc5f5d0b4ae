#!/bin/sh
# Every manual page renders without a warning. Skipped (77) without groff.
man_dir=$1
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
status=0
for page in "$man_dir"/*.1 "$man_dir"/*.5; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
exit $status
