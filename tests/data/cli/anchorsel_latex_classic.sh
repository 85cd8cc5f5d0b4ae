anchorsel -t < ../../examples/classic.txt
