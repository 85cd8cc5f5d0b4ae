homomorphic streams/unary_only.txt
nonconst streams/unary_only.txt
