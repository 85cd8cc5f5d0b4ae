seedsel --help
