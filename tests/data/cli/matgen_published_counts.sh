# Counts that the literature has, by size from 2 elements. The lattices are
# those of a lattice law, a walk that cuts what cannot satisfy it:
# - modular lattices, OEIS A006981: 1, 1, 2, 4, 8, 16, 34, 72, 157, 343, 766,
#   1718, 3899, 8898;
# - distributive lattices, OEIS A006982: 1, 1, 2, 3, 5, 8, 15, 26, 47, 82,
#   151, 269, 494, 891;
# - integral residuated lattices: 1, 2, 9, 49, 364 (as issue 39 lists them);
# - MV-algebras, products of finite chains, OEIS A001055: 1, 1, 2, 1, 2, 1,
#   3, 2, 2, 1, 4.
counts() { awk '/elements/ { printf "%s:%s ", $1, $3 } END { print "" }'; }
matgen --orders -q -c -s 2-15 '(p & r) v (q & r) = ((p & r) v q) & r' | counts
matgen --orders -q -c -s 2-15 'p & (q v r) = (p & q) v (p & r)' | counts
matgen -q -c -s 2-6 -o lattice -d top -R -O 'p o (q o r) = (p o q) o r' 'p o (q -> q) = p' \
    '(q -> q) o p = p' 'p o (q v r) = (p o q) v (p o r)' | counts
matgen -q -c -s 2-12 -o distributive -N involution -d top -O 'p -> (q -> p)' \
    '(p -> q) -> ((q -> r) -> (p -> r))' '((p -> q) -> q) -> ((q -> p) -> p)' '(~p -> ~q) -> (q -> p)' | counts
