anchorsel --help
