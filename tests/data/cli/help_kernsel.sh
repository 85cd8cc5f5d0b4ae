kernsel --help
