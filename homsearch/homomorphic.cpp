// homomorphic FILE: the ordered pairs of matrices of FILE joined by a
// homomorphism.
#include "hmi.h"
#include "hom_search.h"
#include "pair_cmdline.h"

int main(int argc, char** argv) {
    PairOptions options;
    const char* path =
        pair_command_line(argc, argv, "synopsis: homomorphic <file of algebras>", options);
    relate_file_hom(HomKind::any, path, "Homomorphism", options);
    return 0;
}
