sed "s/^ 0 1 1$/ 0 x 1/" ../../examples/classic.txt | passthrough
