head -n 14 ../../examples/classic.txt | homomorphic /dev/stdin
