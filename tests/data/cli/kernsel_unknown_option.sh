kernsel -x < ../../examples/classic.txt
