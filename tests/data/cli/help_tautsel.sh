tautsel --help
