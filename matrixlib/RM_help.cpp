/*
 * Scans the arguments in order for a help or version request and ends the process at the first one
 * found.
 */
#include "RM_help.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef SUITE_VERSION
#define SUITE_VERSION "0"
#endif

void answer_help_and_version(int argc, char** argv, const char* program, const char* usage) {
    for (int k = 1; k < argc; ++k) {
        // Whatever follows -- is an operand, even if spelled --help.
        if (std::strcmp(argv[k], "--") == 0) return;
        if (std::strcmp(argv[k], "--help") == 0) {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("%s %s\n", program, SUITE_VERSION);
            std::exit(0);
        }
    }
}
