# The order and the designated set are relations and the header's flags are
# flags: --from json takes 0 and 1 there and refuses every other value, with
# the line, status 1 and nothing written for that matrix.
line=$(matconv --to json ../../examples/classic.txt | head -n 1)
echo "$line" | sed 's/"des":\[0,1\]/"des":[0,5]/' | matconv --from json 2>&1 | tail -n 1
echo "$line" | sed 's/"ord":\[\[1,1\],\[0,1\]\]/"ord":[[1,2],[0,1]]/' | matconv --from json 2>&1 | tail -n 1
echo "$line" | sed 's/"flags":\[1,0,0,0,0,1,0\]/"flags":[1,0,0,0,0,9,0]/' | matconv --from json 2>&1 | tail -n 1
[ "$(echo "$line" | matconv --from json | matconv --to json)" = "$line" ] && echo "0 and 1 are taken"
