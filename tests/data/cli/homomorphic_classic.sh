homomorphic ../../examples/classic.txt
