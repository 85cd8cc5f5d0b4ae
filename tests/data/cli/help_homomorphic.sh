homomorphic --help
