# examples/classes.sh: a class without residuation, a modal class and a class
# with connectives of its own, counted as the script prints them.
classes=$PWD/../../examples/classes.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" && sh "$classes"
