#!/bin/sh
# Every manual page renders without a warning; rendered at 80 columns, each
# line of its examples (.EX to .EE) comes out verbatim, so a command copied
# from the page is the command written; and no run of twenty letters shows
# words that ran into each other. Skipped (77) without groff.
man_dir=$1
command -v groff >/dev/null 2>&1 || { echo "groff not found: skipped"; exit 77; }
status=0
rendered=$(mktemp)
trap 'rm -f "$rendered"' EXIT
for page in "$man_dir"/*.1 "$man_dir"/*.5; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
    groff -man -Tutf8 -rLL=80n "$page" 2>/dev/null | col -bx | sed 's/^[[:space:]]*//' > "$rendered"
    # The example lines as written, with groff's escapes for - and \ undone.
    awk '/^\.EX/ { on = 1; next } /^\.EE/ { on = 0; next } on && !/^\./' "$page" |
        sed -e 's/\\f[BIPR]//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's/^[[:space:]]*//' |
        while IFS= read -r line; do
            [ -n "$line" ] || continue
            grep -Fxq -- "$line" "$rendered" || { echo "$page: example line not verbatim: $line"; exit 1; }
        done || status=1
    # A pipeline in filled text is justified and hyphenated: it belongs in
    # an example.
    inline=$(awk '/^\.EX/ { on = 1 } /^\.EE/ { on = 0 } !on && /^\.B[RI]? ".* \| .*"/' "$page")
    if [ -n "$inline" ]; then
        echo "$page: a command in filled text, not in .EX: $inline"
        status=1
    fi
    runs=$(grep -oE '[a-z]{20,}' "$rendered" | head -n 3)
    if [ -n "$runs" ]; then
        echo "$page: words run into each other: $runs"
        status=1
    fi
done
exit $status
