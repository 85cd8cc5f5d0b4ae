# Equations s = t and inequalities s <= t as axioms. Each count is checked
# against the matrices of the class without the axiom, kept by tautsel with
# the same equation: one matrix of each isomorphism class, so the two counts
# must agree. Under -R -O an equation is the two implications, and an
# inequality the one.
check() { # options equation
    opts=$1 eq=$2
    searched=$(eval "matgen -q -c $opts '$eq'" | tail -n 1 | tr -dc 0-9)
    filtered=$(eval "matgen -q $opts" | tautsel -c -e "$eq")
    echo "$opts '$eq': $searched searched, $filtered filtered"
}
check "-s 2-3" "p -> q = q -> p"
check "-s 2-3" "p <= p -> q"
check "-s 2-3 -d top -N any" "~~p = p"
check "-s 2-3 -o poset -d any" "p -> (q -> p) = p -> p"
check "-s 2-3 -b -d top" "!(p -> q) <= !p -> !q"
check "-s 2 -C f/2" "f(p, q) = f(q, p)"
check "-s 2-3 -d top -C top/0 -C g/1" "g(top) = top"
for n in 4 5 6; do
    a=$(matgen -q -c -s $n -R -O 'p o q = q o p' | tail -n 1)
    b=$(matgen -q -c -s $n -R -O '(p o q -> q o p) & (q o p -> p o q)' | tail -n 1)
    c=$(matgen -q -c -s $n -R -O 'p o q <= q o p' | tail -n 1)
    echo "$n elements, commutative: $a; as implications: $b; as an inequality: $c"
done
# A formula file and -n take them too; a malformed one names its column.
printf 'p o q = q o p\nnot p = ~p\n' > /tmp/equations.$$
matgen -q -c -s 2-4 -R -O -N involution -f /tmp/equations.$$ | tail -n 1
matgen -q -c -s 2-4 -R -O -N involution 'p o q = q o p' -n 'p = ~p' | tail -n 1
rm -f /tmp/equations.$$
tautsel -e 'p = ' ../../examples/classic.txt 2>&1 | tail -n 1
tautsel -c -e 'p = p' ../../examples/classic.txt
tautsel -c -e 'p <= p v q' ../../examples/classic.txt
tautsel -e 'p <= q, q <= p / p = q' ../../examples/classic.txt 2>&1 | tail -n 1
