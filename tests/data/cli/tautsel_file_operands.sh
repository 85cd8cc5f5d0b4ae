# Without -e or -f the operands are formulas; with either, they are INFILE and
# OUTFILE. A -n formula without variables is labelled without "with".
tmp=$(mktemp -d)
tautsel -c 'p -> p' < ../../examples/lukasiewicz.txt
tautsel -c -e 'p -> p' ../../examples/lukasiewicz.txt
tautsel -e 'p -> (q -> p)' -e 'p v ~p' ../../examples/lukasiewicz.txt "$tmp/kept.txt"
matcat -c "$tmp/kept.txt"
tautsel -c -f streams/axioms.txt ../../examples/lukasiewicz.txt
tautsel -c ../../examples/lukasiewicz.txt < ../../examples/lukasiewicz.txt 2>&1 | grep 'is a file'
printf 'p -> p\n' > "$tmp/formulas.txt"
tautsel -f "$tmp/formulas.txt" - < ../../examples/lukasiewicz.txt | matcat -c
# (The stream's constant t is spelt like a variable: it is renamed top here.)
sed '2s/ 0 t / 0 top /' streams/connectives.txt > "$tmp/top.txt"
tautsel -p -e 'p -> p' -n '~top' "$tmp/top.txt" 2>&1 | grep -m 1 'Falsifies' || true
rm -rf "$tmp"
