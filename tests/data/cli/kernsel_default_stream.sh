kernsel < ../../examples/classic.txt
