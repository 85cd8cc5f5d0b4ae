kernsel -pt < ../../examples/classic.txt
