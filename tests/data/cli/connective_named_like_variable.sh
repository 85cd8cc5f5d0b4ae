# A constant spelt like a variable would change what a formula means (with
# -C p/0, 'p -> p' would speak of the constant): matgen refuses such a
# constant, and tautsel a formula that names one of its stream. A unary or
# binary connective spelt so is fine: its arguments follow it.
matgen -c -s 3 -C p/0 'p -> p' 2>&1 | sed -n 4p
matgen -c -s 3 -C t2/0 'p -> p' 2>&1 | sed -n 4p
matgen -c -s 2-3 -C f/1 'f(p) -> p' | tail -n 1
matgen -c -s 2-3 -C bot/0 'bot -> p' | tail -n 1
printf ' 0 0 0 0 0 1 0\n 1 0 p\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 1\n -1 -1 -1 -1 -1 -1\n' > /tmp/constant.$$
tautsel -e 'p -> p' /tmp/constant.$$ 2>&1 | sed -n 4p
tautsel -c -e 'q -> q' /tmp/constant.$$
rm -f /tmp/constant.$$
