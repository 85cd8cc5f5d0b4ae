kernsel < ../../examples/classic.txt | seedsel -p
