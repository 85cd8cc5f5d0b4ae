/*
 * Turns the arguments of a pair program into a PairOptions and a file path, passing every value it
 * refuses to Abort with the synopsis.
 */
#include "pair_cmdline.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool parse_int(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The range is tested while the value is still a long, so the narrowing below cannot lose
    // digits. Input without digits or with trailing characters is refused, and value then stays
    // unchanged.
    if (end == text || *end != 0 || v < 0 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

const char* pair_command_line(int argc, char** argv, const char* synopsis, PairOptions& options) {
    options = PairOptions{};
    options.progress = true;
    int c;
    while ((c = getopt(argc, argv, "j:r:q")) != -1) {
        switch (c) {
        case 'j':
            if (!parse_int(optarg, options.threads) || options.threads < 1) Abort(synopsis, -1);
            break;
        case 'r': {
            int res = -1, mod = 0;
            std::string text = optarg;
            std::size_t slash = text.find('/');
            // Both halves must parse and the residue must lie below the modulus: 1/3 is accepted,
            // 3/3 and 0/0 are not.
            if (slash == std::string::npos || !parse_int(text.substr(0, slash).c_str(), res) ||
                !parse_int(text.substr(slash + 1).c_str(), mod) || mod < 1 || res >= mod)
                Abort(synopsis, -1);
            options.residue = res;
            options.modulus = mod;
            break;
        }
        case 'q':
            options.progress = false;
            break;
        default:
            Abort(synopsis, -1);
        }
    }
    if (argc - optind != 1) Abort(synopsis, -1);
    return argv[optind];
}
