matconv --to yaml < streams/boolean2.txt
