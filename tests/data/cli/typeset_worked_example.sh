typeset < streams/chain3_two.txt
