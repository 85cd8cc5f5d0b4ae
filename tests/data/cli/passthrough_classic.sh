passthrough < ../../examples/classic.txt
