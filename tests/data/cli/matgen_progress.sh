# The progress line on a terminal: drawn while a size is searched and erased
# before each size's count is shown, so a count line is always whole; none
# with -q. A run to its end leaves whole count lines, whether or not a
# progress line was drawn on the way (that depends on the machine's speed).
# A run is stopped after three seconds: by then the eight- or nine-element
# size of the family is at work, and it lasts longer. The line is drawn
# once a size has taken a second.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
set -- 'p o q -> q o p' '(p o q) o r -> p o (q o r)' 'p o (q o r) -> (p o q) o r'
shown() { # the screen's lines, a progress line as the word "progress"
    tr '\r' '\n' <"$dir/screen" | sed 's/\x1b\[K//g' | grep -v '^$' |
        sed -E 's/^[0-9]+ elements: [0-9]+ matri(x|ces), [0-9]+ a second(, [0-9]+ of [0-9]+ orders, about [0-9]+ s left|, [0-9]+ orders)?$/progress/'
}
stopped() { # matgen's arguments
    pty_run '' "$dir/screen" sh -c 'matgen "$@" >/dev/tty 2>/dev/tty & p=$!
        sleep 3; kill $p; wait $p' sh "$@" 2>/dev/null
}
stopped -c -s 6-9 -R -O -j 1 "$@"
shown | grep -q progress && echo "progress drawn"
# The signal ends a count with what it has so far, marked incomplete.
shown | grep -Eq '^matgen: interrupted at [6-9] elements, with [0-9]+ of that size and [0-9]+ in all so far: the counts are incomplete$' &&
    echo "interrupted count shown"
shown | grep -v progress | grep -v '^matgen: interrupted' | grep -Ev '^[6-9] elements: [0-9]+ matri(x|ces)$' | sed 's/^/not whole: /'
stopped -q -c -s 6-8 -R -O -j 1 "$@"
echo "progress lines with -q: $(shown | grep -c progress)"
pty_run '' "$dir/screen" sh -c 'matgen -c -s 2-6 -R -O "$@" >/dev/tty 2>/dev/tty' sh "$@"
shown | grep -v '^progress$'
