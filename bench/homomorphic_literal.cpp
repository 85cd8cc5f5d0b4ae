// homomorphic_literal FILE: the baseline of the pair benchmark, the literal
// search and the driver that reads the file again for every outer matrix.
#include "hom_literal.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: homomorphic_literal FILE\n", stderr);
        return 2;
    }
    literal::relatemats(literal::homo, argv[1], "Homomorphism");
    return 0;
}
