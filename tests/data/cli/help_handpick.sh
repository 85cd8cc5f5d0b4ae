handpick --help
