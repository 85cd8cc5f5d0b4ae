# Each example family: how many matrices, how many kernsel keeps, and how many
# of those seedsel keeps.
count() { grep 'Total written' | tr -dc '0-9'; }
for family in boolean three-valued de-morgan lukasiewicz goedel; do
    f=../../examples/$family.txt
    echo "$family: $(passthrough 1 < "$f" | count) $(kernsel -p < "$f" | count) $(kernsel < "$f" | seedsel -p | count)"
done
homomorphic -q ../../examples/lukasiewicz.txt | wc -l | tr -d ' '
