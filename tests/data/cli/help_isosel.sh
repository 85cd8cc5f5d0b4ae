isosel --help
