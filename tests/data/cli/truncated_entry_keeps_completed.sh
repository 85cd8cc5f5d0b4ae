head -n 14 ../../examples/classic.txt | passthrough
