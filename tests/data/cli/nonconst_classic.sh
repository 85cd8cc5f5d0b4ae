nonconst ../../examples/classic.txt
