tautsel -f streams/no-such-formulas.txt < ../../examples/goedel.txt
