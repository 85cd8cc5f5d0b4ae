passthrough 1 < streams/connectives.txt
