tautsel -p < ../../examples/goedel.txt
