# Interpretations written by hand, as a model finder prints them among its
# other output: read by the names of their tables; what a matrix cannot hold
# is refused with the reason, after the stream read so far is closed.
matconv --from ladr streams/hand.ladr
matconv --from ladr streams/hand.ladr | kernsel -P | grep -c '^ Matrix'
for bad in 'function(aro(_,_,_), [0,0,0,0,0,0,0,0])' 'function(aro(_,_), [0,1,2,1])' \
    'function(aro(_,_), [1,1,0,1]), relation(R(_), [0,1])'; do
    printf 'interpretation( 2, [number=1], [\n  %s,\n  relation(le(_,_), [1,1,0,1]),\n  relation(des(_), [0,1])]).\n' "$bad" | matconv --from ladr 2>&1 | tail -n 1
done
printf 'interpretation( 2, [], [ function(aro(_,_), [1,1,0,1]) ]).\n' | matconv --from ladr 2>&1 | tail -n 1
printf 'interpretation( 2, [], [\n function(aro(_,_), [1,1,0,1])\n' | matconv --from ladr 2>&1 | tail -n 1
