#!/bin/sh
# cmake --install into a temporary prefix puts the seven programs in bin/ and
# the manual pages in share/man/, and an installed program runs.
build_dir=$1
examples=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" > /dev/null || exit 1
for prog in kernsel seedsel anchorsel typeset mattex handpick homomorphic nonconst tautsel matconv; do
    [ -x "$prefix/bin/$prog" ] || { echo "bin/$prog missing"; exit 1; }
    [ -f "$prefix/share/man/man1/$prog.1" ] || { echo "man1/$prog.1 missing"; exit 1; }
done
[ -f "$prefix/share/man/man5/matrixstream.5" ] || { echo "man5/matrixstream.5 missing"; exit 1; }
"$prefix/bin/kernsel" --version | grep -q '^kernsel [0-9]' || exit 1
"$prefix/bin/kernsel" < "$examples/classic.txt" | "$prefix/bin/seedsel" -p | grep -q 'Total written: 2' ||
    { echo "installed pipeline failed"; exit 1; }
