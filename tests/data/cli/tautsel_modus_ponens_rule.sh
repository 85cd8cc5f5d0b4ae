tautsel -p 'p, p -> q / q' < ../../examples/three-valued.txt | grep Total
