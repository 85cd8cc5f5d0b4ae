homomorphic -z streams/example1.txt
