#!/bin/sh
# A whole study inside the suite: the commutative residuated lattices of 2 to
# 5 elements in which a <= b exactly when a -> b is designated, those that
# are subdirectly irreducible, and the document of their tables.
set -eu
matgen -s 2-5 -R -O 'p o q -> q o p' '(p o q) o r -> p o (q o r)' \
    'p o (q o r) -> (p o q) o r' > family.txt
kernsel family.txt > irreducible.txt
mattex irreducible.txt > irreducible.tex
echo "$(matgen -c -s 2-5 -R -O 'p o q -> q o p' '(p o q) o r -> p o (q o r)' \
    'p o (q o r) -> (p o q) o r' | tail -n 1 | tr -dc 0-9) matrices," \
    "$(isosel -c irreducible.txt) of them subdirectly irreducible: irreducible.tex"
