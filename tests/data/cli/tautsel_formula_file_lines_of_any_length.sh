# A formula file line of 12,000 bytes is one formula, not three; a directory
# is no formula file.
line="p ->"
i=0
while [ "$i" -lt 2000 ]; do line="$line p v"; i=$((i + 1)); done
printf '%s p\n' "$line" > "${TMPDIR:-/tmp}/long-formula.$$"
tautsel -p -f "${TMPDIR:-/tmp}/long-formula.$$" < ../../examples/goedel.txt | grep Total
rm -f "${TMPDIR:-/tmp}/long-formula.$$"
tautsel -f streams < ../../examples/goedel.txt; echo "status $?"
