#!/bin/sh
# Classes given by equations: the integral residuated lattices (the fusion
# associative, the top its unit on both sides, joins kept in its second
# argument), De Morgan lattices (a class without an implication of its own:
# -I right fixes a -> b = b, -d top the designated set), and the modular
# lattices among the orders alone, a class of lattices given by its law:
# the growth of the lattices cuts every branch that cannot lead to one.
# Each is counted size by size.
set -eu
echo "Integral residuated lattices:"
matgen -q -c -s 2-7 -o lattice -d top -R -O 'p o (q o r) = (p o q) o r' 'p o (q -> q) = p' \
    '(q -> q) o p = p' 'p o (q v r) = (p o q) v (p o r)'
echo "De Morgan lattices:"
matgen -q -c -s 2-9 -o distributive -N involution -I right -d top '~(p v q) = ~p & ~q'
echo "Modular lattices:"
matgen --orders -q -c -s 2-14 '(p & r) v (q & r) = ((p & r) v q) & r'
