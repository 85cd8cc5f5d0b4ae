# examples/equations.sh: classes given by equations, a class without an
# implication of its own, and the modular lattices by their law, counted as
# the script prints them.
equations=$PWD/../../examples/equations.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" && sh "$equations"
