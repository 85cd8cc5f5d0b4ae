# The stream that README explains line by line is examples/brief.txt, byte
# for byte, and every program reads it.
awk '/^     1 0 0 0 0 1 0$/, /^     -1 -1 -1 -1 -1$/' ../../README.md | sed 's/^    //' |
    cmp -s - ../../examples/brief.txt && echo "README's stream is examples/brief.txt"
kernsel -c ../../examples/brief.txt
