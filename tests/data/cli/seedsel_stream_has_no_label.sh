seedsel < ../../examples/classic.txt
