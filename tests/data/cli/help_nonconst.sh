nonconst --help
