homomorphic streams/no-such-file.txt
