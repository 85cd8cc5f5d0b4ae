# Classes without an implication of their own. -I right fixes a -> b = b, as
# the orders alone have it, and -d top or -d maximal fixes the designated
# set, so each algebra of the class comes out once: with nothing else the
# lattices and posets themselves, as many as --orders counts. With -N, -b
# and -C the class has operators; each count is checked against the class
# without the axiom, kept by tautsel with the same axiom.
echo "lattices: $(matgen -q -c -s 2-8 -I right -d top | tail -n 1); orders: $(matgen --orders -q -c -s 2-8 | tail -n 1)"
echo "posets: $(matgen -q -c -s 2-6 -o poset -I right -d maximal | tail -n 1); orders: $(matgen --orders -q -c -s 2-6 -o poset | tail -n 1)"
check() { # options axiom
    searched=$(eval "matgen -q -c $1 -I right '$2'" | tail -n 1 | tr -dc 0-9)
    filtered=$(eval "matgen -q $1 -I right" | tautsel -c -e "$2")
    echo "$1 -I right '$2': $searched searched, $filtered filtered"
}
# De Morgan lattices, lattices with an involution, with a normal operator,
# with an increasing operation.
check "-s 2-6 -o distributive -N involution -d top" "~(p v q) = ~p & ~q"
check "-s 2-6 -N involution -d top" "p & ~p = ~(p v ~p)"
check "-s 2-4 -b -d top" "!(p & q) = !p & !q"
check "-s 2-4 -d top -C g/1" "p <= g(p)"
check "-s 2-3 -d top -N any -C top/0 -C h/2" "h(p, top) = ~~p"
check "-s 2-4 -o poset -d maximal -N reversing" "~~p = p"
# The orders alone take axioms of their operations: the distributive and
# the modular lattices (OEIS A006982 and A006981).
matgen --orders -q -c -s 2-10 'p & (q v r) = (p & q) v (p & r)' | tr '\n' ' '; echo
matgen --orders -q -c -s 2-10 -o distributive | tail -n 1
matgen --orders -q -c -s 2-11 '(p & r) v (q & r) = ((p & r) v q) & r' | tr '\n' ' '; echo
echo "modular, filtered: $(matgen --orders -q -s 2-9 | tautsel -c -e '(p & r) v (q & r) = ((p & r) v q) & r')"
matgen --orders -q -c -s 2-4 -o poset 'p & q = q & p' 2>&1 | sed -n 4p
matgen -q -c -I maybe 2>&1 | sed -n 4p
