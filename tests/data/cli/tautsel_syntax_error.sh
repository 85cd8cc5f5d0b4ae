tautsel 'p -> (q' < ../../examples/goedel.txt
