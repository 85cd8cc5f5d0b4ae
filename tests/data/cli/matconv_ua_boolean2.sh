matconv --to ua < streams/boolean2.txt
