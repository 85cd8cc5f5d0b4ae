matconv --help
