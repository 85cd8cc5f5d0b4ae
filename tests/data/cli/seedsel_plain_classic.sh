seedsel -p < ../../examples/classic.txt
