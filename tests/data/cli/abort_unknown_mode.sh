passthrough 7 < ../../examples/classic.txt
