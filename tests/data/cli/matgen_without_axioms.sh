# Without an axiom every matrix of the kinds asked for is written: matgen
# says so once on standard error, unless -q. With axioms it says nothing.
matgen -c -s 2-3 2>&1
matgen -q -c -s 2 2>&1
matgen -c -s 2 'p -> p' 2>&1
