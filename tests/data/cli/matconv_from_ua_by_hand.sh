# A UACalc algebra file written by hand: the order follows from meet when no
# description carries it; one without a designated set is refused.
matconv --from ua streams/hand.ua
matconv --from ua streams/hand.ua | matconv --to json | cut -c 1-120
sed '/<desc>/d' streams/hand.ua | matconv --from ua 2>&1 | tail -n 1
# Text that holds no algebra is refused; text between algebras is not held,
# and one algebra is bounded.
head -c 20000000 /dev/zero | tr '\0' x | matconv --from ua | matcat -c
{ printf '<algebra>'; head -c 17000000 /dev/zero | tr '\0' x; } | matconv --from ua 2>&1 | tail -n 1
