# JSON that would be read as something else is refused with its line: a
# repeated key, a number in another notation, a name with a NUL; and input
# that cannot be read is no empty input.
good='{"number":1,"size":2,"flags":[0,0,0,0,0,0,0],"connectives":[],"ord":[[1,1],[0,1]],"des":[0,1],"aro":[[1,1],[0,1]]}'
echo "$good" | sed 's/"des":\[0,1\]/"des":[0],"des":[1]/' | matconv --from json; echo "status $?"
echo "$good" | sed 's/"size":2/"size":0x2/' | matconv --from json; echo "status $?"
echo "$good" | sed 's/"connectives":\[\]/"connectives":[{"name":"\\u0000","arity":0}]/' | matconv --from json; echo "status $?"
matconv --from json streams; echo "status $?"
