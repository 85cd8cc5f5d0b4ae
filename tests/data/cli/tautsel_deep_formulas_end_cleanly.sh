# Formulas nested deeper than the parser descends end with a message, not a
# crash: parentheses, negations, implications to the right.
deep() { # unit times
    i=0
    out=""
    while [ "$i" -lt "$2" ]; do out="$out$1"; i=$((i + 1)); done
    printf '%s' "$out"
}
tautsel "$(deep '(' 1500)p$(deep ')' 1500)" < ../../examples/goedel.txt; echo "status $?"
tautsel "$(deep '~' 3000)p" < ../../examples/goedel.txt; echo "status $?"
tautsel "$(deep 'p->' 3000)p" < ../../examples/goedel.txt; echo "status $?"
