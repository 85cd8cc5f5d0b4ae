kernsel -p -u < ../../examples/classic.txt
