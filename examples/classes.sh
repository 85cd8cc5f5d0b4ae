#!/bin/sh
# Classes matgen makes from their axioms: one without residuation (the
# MV-algebras), a modal one (Boolean algebras with a normal necessity) and
# one with connectives of their own (commutative residuated chains with a
# least constant bot and an order-reversing involution f), each counted size
# by size, and the modal ones of four elements printed.
set -eu
echo "MV-algebras:"
matgen -c -s 2-12 -o distributive -N involution -d top -O \
    'p -> (q -> p)' '(p -> q) -> ((q -> r) -> (p -> r))' \
    '((p -> q) -> q) -> ((q -> p) -> p)' '(~p -> ~q) -> (q -> p)'
set -- 'p -> (q -> p)' '(p -> (q -> r)) -> ((p -> q) -> (p -> r))' \
    '(~p -> ~q) -> (q -> p)' '!(p -> q) -> (!p -> !q)' 'p / !p'
echo "Boolean algebras with a normal necessity:"
matgen -c -s 2-8 -o distributive -N involution -d top -O -b "$@"
matgen -s 4 -o distributive -N involution -d top -O -b "$@" > modal4.txt
echo "Chains with a least constant and an involution:"
matgen -c -s 2-6 -o chain -d top -O -R -C bot/0 -C f/1 'p o q -> q o p' \
    'bot -> p' 'f(f(p)) -> p' 'p -> f(f(p))' '(p -> q) -> (f(q) -> f(p))'
echo "the modal algebras of four elements: $(isosel -c modal4.txt) in modal4.txt"
