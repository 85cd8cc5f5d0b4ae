# A stream whose order is no partial order (0 <= 1 and 1 <= 0) is not drawn
# as one: the page's card says what it is and has no diagram, and Graphviz
# gets every pair of the relation with a label that says so.
printf ' 0 0 0 0 0 1 0\n 0\n 2\n 1 1 1 1 1 1 0 0 1\n 0 0 1\n 2 2 2 2 2 2 0 1 2\n -1 -1 -1 -1 -1\n' > "${TMPDIR:-/tmp}/loop.$$"
matconv --to dot "${TMPDIR:-/tmp}/loop.$$"
matconv --to html "${TMPDIR:-/tmp}/loop.$$" | grep -o '<div class="facts">[^<]*</div>'
echo "diagrams: $(matconv --to html "${TMPDIR:-/tmp}/loop.$$" | grep -c '<svg')"
rm -f "${TMPDIR:-/tmp}/loop.$$"
