kernsel -z < ../../examples/classic.txt
