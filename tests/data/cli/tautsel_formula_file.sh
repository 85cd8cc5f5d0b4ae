tautsel -f streams/axioms.txt -p < ../../examples/lukasiewicz.txt | grep -E "Falsifies|Total"
