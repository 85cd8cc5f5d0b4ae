tautsel -p -n '(p -> (p -> q)) -> (p -> q)' 'p -> (q -> p)' < ../../examples/lukasiewicz.txt
