typeset < streams/example1.txt
