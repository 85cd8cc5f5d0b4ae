kernsel -u < ../../examples/classic.txt
