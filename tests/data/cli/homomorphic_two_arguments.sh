homomorphic streams/example1.txt streams/example1.txt
