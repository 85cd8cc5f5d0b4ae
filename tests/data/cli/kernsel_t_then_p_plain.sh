kernsel -t -p < ../../examples/classic.txt
