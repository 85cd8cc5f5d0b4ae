head -n 6 streams/boolean2.txt | matconv --to ua
