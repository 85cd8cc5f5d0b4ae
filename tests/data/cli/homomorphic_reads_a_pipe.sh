homomorphic /dev/stdin < ../../examples/classic.txt
