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
