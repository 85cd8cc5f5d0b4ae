setsid -w handpick < streams/example1.txt
