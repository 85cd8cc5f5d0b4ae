typeset --help
