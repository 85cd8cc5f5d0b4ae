matgen --help
