passthrough 1 < streams/chain3_two.txt
