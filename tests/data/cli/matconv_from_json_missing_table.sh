matconv --to json < streams/boolean2.txt | sed 's/,"aro":\[\[1,1\],\[0,1\]\]//' | matconv --from json
