// streamgen: writes a random well-formed matrix stream to standard output.
//   streamgen [-s SEED] [-b BYTES] [-m MATRICES] [-z MIN-MAX] [-o lattice|poset|any]
//             [-e ENTRIES] [-n SIZE-ENTRIES] [-w] [-x] [-p]
// -p makes every matrix whose size has a factor a direct product of two.
// -f FLAGS (seven digits) and -c ARITY:NAME,... fix the header; otherwise it is
// random.
#include "streamgen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    GenOptions o;
    o.max_matrices = -1;
    o.size_entries = 1 << 30;
    int c;
    while ((c = getopt(argc, argv, "s:b:m:z:o:e:n:wxpf:c:")) != -1) {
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
        case 'p':
            o.product = true;
            break;
        case 'f':
            // The seven header flags as seven digits, such as 1000010.
            if (std::strlen(optarg) != 7) {
                std::fputs("streamgen: -f wants seven digits\n", stderr);
                return 1;
            }
            o.random_header = false;
            for (int k = 0; k < 7; ++k) o.flags[k] = optarg[k] - '0';
            break;
        case 'c': {
            // Connectives as ARITY:NAME separated by commas, such as 2:o,1:sq.
            o.random_header = false;
            std::string list = optarg;
            std::size_t at = 0;
            while (at < list.size()) {
                std::size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                std::string item = list.substr(at, end - at);
                if (item.size() < 3 || item[1] != ':' || item[0] < '0' || item[0] > '2') {
                    std::fputs("streamgen: -c wants ARITY:NAME,...\n", stderr);
                    return 1;
                }
                o.arities.push_back(item[0] - '0');
                o.names.push_back(item.substr(2));
                at = end + 1;
            }
            break;
        }
        default:
            return 1;
        }
    }
    if (o.max_matrices < 0 && o.max_bytes < 0) o.max_matrices = 1000;
    generate_stream(o, nullptr, nullptr, stdout);
    return 0;
}
