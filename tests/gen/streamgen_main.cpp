// streamgen: writes a random well-formed matrix stream to standard output.
//   streamgen [-s SEED] [-b BYTES] [-m MATRICES] [-z MIN-MAX] [-o lattice|poset|any]
//             [-e ENTRIES] [-n SIZE-ENTRIES] [-w] [-x]
#include "streamgen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    GenOptions o;
    o.max_matrices = -1;
    o.size_entries = 1 << 30;
    int c;
    while ((c = getopt(argc, argv, "s:b:m:z:o:e:n:wx")) != -1) {
        switch (c) {
        case 's':
            o.seed = std::strtoull(optarg, nullptr, 10);
            break;
        case 'b':
            o.max_bytes = std::atol(optarg);
            break;
        case 'm':
            o.max_matrices = std::atol(optarg);
            break;
        case 'z':
            if (std::sscanf(optarg, "%d-%d", &o.min_siz, &o.max_siz) != 2 || o.min_siz < 1 ||
                o.max_siz > 15 || o.min_siz > o.max_siz) {
                std::fputs("streamgen: -z wants MIN-MAX within 1-15\n", stderr);
                return 1;
            }
            break;
        case 'o':
            o.order = std::strcmp(optarg, "poset") == 0 ? OrderKind::poset
                      : std::strcmp(optarg, "any") == 0 ? OrderKind::any
                                                        : OrderKind::lattice;
            break;
        case 'e':
            o.max_entries = std::atoi(optarg);
            break;
        case 'n':
            o.size_entries = std::atoi(optarg);
            break;
        case 'w':
            o.wide_values = true;
            break;
        case 'x':
            o.messy_spacing = true;
            break;
        default:
            return 1;
        }
    }
    if (o.max_matrices < 0 && o.max_bytes < 0) o.max_matrices = 1000;
    generate_stream(o, nullptr, nullptr, stdout);
    return 0;
}
