matconv --to json < streams/boolean2.txt
