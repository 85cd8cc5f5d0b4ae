kernsel -p -t < ../../examples/classic.txt
