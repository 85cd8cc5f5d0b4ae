printf ' 0 0 0 0 0 0 0\n 0\n -1\n' | typeset
