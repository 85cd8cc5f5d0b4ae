# The readers of UACalc algebras and LADR interpretations refuse what no
# matrix can hold, with the line and the reason, and status 1: a number that
# is only a sign (it must end at once, not fill memory), an input that holds
# no algebra, a built-in table of another arity, a second table of one name,
# two connectives of one name.
ua() { # an algebra with the given <op> elements after aro
    printf '<algebra><basicAlgebra><desc>designated {1}; order a <= b for (a,b) in (0,0) (0,1) (1,1)</desc><cardinality>2</cardinality><operations>'
    printf '<op><opSymbol><opName>aro</opName><arity>2</arity></opSymbol><opTable><intArray><row>1,1</row><row>0,1</row></intArray></opTable></op>%s' "$1"
    printf '</operations></basicAlgebra></algebra>\n'
}
op() { # name arity row
    printf '<op><opSymbol><opName>%s</opName><arity>%s</arity></opSymbol><opTable><intArray><row>%s</row></intArray></opTable></op>' "$1" "$2" "$3"
}
run() { timeout 10 matconv "$@" 2>&1 | tail -n 1; }
printf '<algebra><cardinality>-</cardinality></algebra>\n' | run --from ua
ua "$(op f -)" | run --from ua
ua "$(op f 1 '1, 0 -')" | run --from ua
printf '<algebra><cardinality>2</cardinality><op><opName>f</opName><arity>-</arity></op></algebra>\n' | run --from ua
ua "" | sed 's/designated {1}/designated {-}/' | run --from ua
run --from ua /dev/null
run --from ladr /dev/null
run --from ua ../../README.md
run --from ladr streams/boolean2.txt
ua "$(op neg 2 '1,0,0,1')" | run --from ua
ua "$(op fus 1 '1,0')" | run --from ua
ua "$(op aro 2 '1,1,0,1')" | run --from ua
ua "$(op f 1 '1,0')$(op f 0 '1')" | run --from ua
l='interpretation( 2, [], [function(aro(_,_), [1,1,0,1]), relation(le(_,_), [1,1,0,1]), relation(des(_), [0,1])'
echo "$l, function(meet(_), [0,1])])." | run --from ladr
echo "$l, relation(le(_,_), [1,0,0,1])])." | run --from ladr
echo "$l, function(f, [0]), function(f(_), [1,0])])." | run --from ladr
echo "$l])." | run --from ladr
# A connective renamed for LADR takes a name no other connective of the
# stream has, so the round trip keeps every name.
printf ' 0 0 0 0 0 1 0\n 2 0 con1 0 aro\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 0\n 1\n -1 -1 -1 -1 -1 -1 -1\n' > /tmp/names.$$
matconv --to ladr /tmp/names.$$ | grep '^%'
matconv --to ladr /tmp/names.$$ | matconv --from ladr | head -n 2
rm -f /tmp/names.$$
