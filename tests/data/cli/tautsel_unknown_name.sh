tautsel 'p & zz' < ../../examples/goedel.txt
