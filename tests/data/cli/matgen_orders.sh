# The order level alone: the published counts of lattices, distributive
# lattices and partial orders up to isomorphism, and the orders written as a
# well-formed stream with no two isomorphic.
matgen --orders -c -s 2-9
matgen --orders -c -s 2-8 -o distributive
matgen --orders -c -s 2-6 -o poset
matgen --orders -c -s 5 -o chain
matgen --orders -s 2-6 -o poset | passthrough 2 1 | isosel -c
matgen --orders -s 2-6 -o poset | isosel -x -c
matgen --orders -p -s 3 -o poset | grep -c 'Order table'
matgen --orders -s 0-3; echo "status $?"
matgen --orders -o tree; echo "status $?"
# Formulas with --orders speak of the order's operations.
matgen --orders -c -s 2-6 'p & (q v r) = (p & q) v (p & r)'; echo "status $?"
# Written on threads, each order is tested and written by the thread that
# finds it: the bytes are those of one thread, with an axiom or without.
for args in "-s 2-11" "-s 2-8 -o poset" "-s 2-12 -I right -d top p&(q|(p&r))=(p&q)|(p&r)"; do
    # shellcheck disable=SC2086
    one=$(matgen -q -j 1 --orders $args | md5sum)
    # shellcheck disable=SC2086
    many=$(matgen -q -j 4 --orders $args | md5sum)
    [ "$one" = "$many" ] && echo "$args: -j 1 and -j 4 the same"
done
