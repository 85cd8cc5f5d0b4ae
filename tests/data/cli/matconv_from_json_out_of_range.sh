matconv --to json < ../../examples/three-valued.txt | sed '2s/"aro":\[\[2,2,2\]/"aro":[[2,9,2]/' | matconv --from json
