// The command line that the property selectors share.
#pragma once

struct SelectionOptions {
    int mode = 2;        // print mode
    int threads = 0;     // 0: every available core
    bool invert = false; // -x: keep the matrices the predicate drops
};

// Reads -u, -p and -t (the last -p or -t wins; -u changes nothing), -j N and
// -x.
// The print mode is 2 by default, 1 for -p, 3 for -t. Other option letters are
// reported by the option parser and ignored, as are non-option arguments; a
// value of -j that is not a number from 1 to 1024 stops the program.
SelectionOptions selection_options(int argc, char** argv);

// The number of evaluating threads for -j `threads` (0: every available
// core): at most the cores that the reading and writing threads leave free.
int thread_count(int threads);

// The options part of the selectors' --help.
#define SELECTION_OPTIONS_USAGE                                                                    \
    "  -u      write the kept matrices as a matrix stream (the default)\n"                         \
    "  -p      print them as plain-text tables, each with its number\n"                            \
    "  -t      write them as one LaTeX document\n"                                                 \
    "  -j N    evaluate on N threads (default: every core); the output is the same\n"              \
    "  -x      keep the matrices that would be dropped, and drop the others\n"                     \
    "  --help  show this text;  --version  show the version\n"
