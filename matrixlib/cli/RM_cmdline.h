// The one command line of the suite's programs: a program declares which
// options it takes, its usage line and its help text; the parser answers
// --help and --version, reads the options and their values, and ends every
// fault in them through Abort with what is wrong and the usage line.
#pragma once

#include "output/RM_output.h"

#include <string>
#include <vector>

// The options a program may take, as bits of ProgramSpec::options.
enum Option : unsigned {
    OPT_MODES = 1u << 0,    // -u, -p, -P, -t: the print mode
    OPT_THREADS = 1u << 1,  // -j N
    OPT_INVERT = 1u << 2,   // -x
    OPT_SPLIT = 1u << 3,    // -r RES/MOD
    OPT_QUIET = 1u << 4,    // -q
    OPT_FORMULAS = 1u << 5, // -n FORMULA, -f FILE
    OPT_CONVERT = 1u << 6,  // --to FORMAT or --from FORMAT
    // [INFILE [OUTFILE]] as the operands, "-" for standard input or output:
    // the parser opens them in place of standard input and output.
    OPT_FILES = 1u << 7,
    OPT_COUNT = 1u << 8,     // -c: only the number of matrices kept
    OPT_CANONICAL = 1u << 9, // -C: write the kept matrices in a canonical numbering
    // -p FROM-TO: positions of a stream, from 1 (for a program without
    // print modes, where -p is not the plain-text mode).
    OPT_POSITIONS = 1u << 11,
    OPT_SUMMARY = 1u << 12,  // -v: read, kept and seconds on standard error at the end
    OPT_END_MARK = 1u << 13, // -e: a complete pair run ends with a line of its own
};

// An option of one program's own, one table row each: a letter (or, with
// letter 0, a word such as "--orders" that takes no value), whether it takes
// a value, and what is wrong when the value is missing.
struct OwnOption {
    char letter;
    const char* word;
    bool takes_value;
    const char* missing;
};

// What a program declares of its command line.
struct ProgramSpec {
    const char* name;
    const char* usage; // the usage line, "usage: PROGRAM ...", shown with every fault
    const char* help;  // the whole text of --help
    unsigned options;  // Option bits; 0: none but --help and --version
    // The number of operands wanted, or -1 for any (the program's to read;
    // with OPT_FILES at most two, the files). A wrong number ends through
    // Abort with `synopsis`.
    int operands;
    const char* synopsis;
    // The program's own options, read in the order given into
    // CommandLine::own; their values are the program's to judge.
    const OwnOption* own = nullptr;
    int nown = 0;
};

struct CommandLine {
    PrintMode mode = PrintMode::stream; // -u, -p, -t, -P; the last wins
    int threads = 0;                    // -j; 0: every available core
    bool invert = false;                // -x
    int residue = 0;                    // -r RES/MOD
    int modulus = 1;
    bool quiet = false;             // -q
    bool count = false;             // -c
    bool canonical = false;         // -C
    bool summary = false;           // -v
    bool end_mark = false;          // -e
    long long first = 1, last = -1; // -p FROM-TO; last -1: to the end
    // -n FORMULA and -f FILE in the order given.
    struct FormulaOption {
        char letter;
        const char* text;
    };
    std::vector<FormulaOption> formulas;
    // The program's own options in the order given, each with its value (null
    // for one that takes none).
    struct OwnValue {
        const OwnOption* option;
        const char* value;
    };
    std::vector<OwnValue> own;
    const char* to = nullptr; // --to FORMAT
    const char* from = nullptr;
    const char* pairs = nullptr;  // --pairs FILE (matconv --to html)
    const char* labels = nullptr; // --labels FILE (matconv --to html)
    std::vector<const char*> operands;
};

// Reads the command line as the program declares it; returns only when it is
// sound (or, for --help and --version, exits with status 0 after answering).
CommandLine parse_command_line(int argc, char** argv, const ProgramSpec& program);

// Ends the program through Abort with `what` and the program's usage line.
[[noreturn]] void option_fault(const ProgramSpec& program, const char* what);
// The same for a value that is wrong, shown after `what`.
[[noreturn]] void option_value_fault(const ProgramSpec& program, const char* what,
                                     const char* value);

// [INFILE [OUTFILE]] in place of standard input and output ("-" or none: they
// stay). An output that is the input, or one of the other files the program
// reads (`also_read`), however it was opened, is refused before anything is
// read or lost.
void open_operands(const ProgramSpec& program, const std::vector<const char*>& operands,
                   const std::vector<const char*>& also_read = {});
// Ends the program through Abort when standard output is the regular file
// open as `input_fd` (named `input` in the message, when not null).
void refuse_output_that_is(const char* input, int input_fd);

// SIZES as -s takes it: N or MIN-MAX, numbers of elements from 2 to 16.
bool parse_sizes(const char* text, int& low, int& high);

// The parts of the help texts that programs share: every help has the
// usage line, what the program does, "Options:" and these lines, and the
// manual pages to read.
#define HELP_OPTIONS_USAGE                                                                         \
    "  --help      show this text (also -help and -h)\n"                                           \
    "  --version   show the version\n"

#define FILES_USAGE                                                                                \
    "  INFILE      the stream to read (none, or -: standard input)\n"                              \
    "  OUTFILE     where to write (none, or -: standard output)\n"

#define SELECTION_OPTIONS_USAGE                                                                    \
    "  -u          write the kept matrices as a matrix stream (the default)\n"                     \
    "  -p          print them as plain-text tables, each with its number\n"                        \
    "  -P          print every table of each, headed by its position in the input\n"               \
    "              (the mN of the pair programs, isosel and matcat -p)\n"                          \
    "  -t          write them as one LaTeX document\n"                                             \
    "  -c          write only the number of matrices kept\n"                                       \
    "  -j N        evaluate on N threads, 1 to 1024 (default: every core); the\n"                  \
    "              output is the same\n"                                                           \
    "  -x          keep the matrices that would be dropped, and drop the others\n"                 \
    "  -v          at the end, the matrices read and kept and the seconds taken\n"                 \
    "              on standard error\n"

#define PAIR_OPTIONS_USAGE                                                                         \
    "  -j N        use N threads, 1 to 1024 (default: every core); the output is\n"                \
    "              the same\n"                                                                     \
    "  -r RES/MOD  only the outer matrices whose number is RES modulo MOD\n"                       \
    "  -q          no progress line on a terminal's standard error\n"                              \
    "  -e          end a complete run with the line \"# complete: P pairs\"\n"
