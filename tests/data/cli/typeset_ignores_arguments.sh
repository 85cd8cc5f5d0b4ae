typeset -p -x notafile < streams/example1.txt
