// Options are read in the POSIX getopt manner, with its own message for a
// letter outside the option string and for a missing value.
#include "RM_cmdline.h"

#include "RM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#ifndef SUITE_VERSION
#define SUITE_VERSION "0"
#endif

namespace {

constexpr long MAX_THREADS = 1024;
constexpr long MAX_MODULUS = 1000000;

// --help and --version are answered before the option parser sees them
// (it would read --help as -h -e -l -p), and so are -help and -h, as the
// field's filters take them; "--" ends the search.
void answer_help_and_version(int argc, char** argv, const ProgramSpec& program) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0) return;
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-help") == 0 ||
            std::strcmp(argv[k], "-h") == 0) {
            std::fputs(program.help, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("%s %s\n", program.name, SUITE_VERSION);
            std::exit(0);
        }
    }
}

// A decimal number from lo to hi, the whole text and nothing else.
bool parse_number(const char* text, long lo, long hi, int& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end != 0 || v < lo || v > hi) return false;
    value = static_cast<int>(v);
    return true;
}

void out_of_memory() {
    Abort("out of memory", -1);
}

const char* const THREADS_FAULT = "Option -j wants a number of threads from 1 to 1024";
const char* const SPLIT_FAULT = "Option -r wants RES/MOD, numbers with 0 <= RES < MOD <= 1000000";

void read_split(const ProgramSpec& program, const char* text, CommandLine& line) {
    const char* slash = std::strchr(text, '/');
    if (slash == nullptr) option_fault(program, SPLIT_FAULT);
    std::string res(text, static_cast<std::size_t>(slash - text));
    if (!parse_number(res.c_str(), 0, MAX_MODULUS, line.residue) ||
        !parse_number(slash + 1, 1, MAX_MODULUS, line.modulus) || line.residue >= line.modulus)
        option_fault(program, SPLIT_FAULT);
}

const char* const POSITIONS_FAULT = "Option -p wants FROM-TO, positions from 1 with FROM <= TO";

// A position from 1, the whole text and nothing else.
bool parse_position(const char* text, const char* end, long long& value) {
    if (text == end || end - text > 18) return false;
    value = 0;
    for (const char* c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    return value >= 1;
}

void read_positions(const ProgramSpec& program, const char* text, CommandLine& line) {
    const char* dash = std::strchr(text, '-');
    if (dash == nullptr || !parse_position(text, dash, line.first) ||
        !parse_position(dash + 1, dash + std::strlen(dash), line.last) || line.first > line.last)
        option_fault(program, POSITIONS_FAULT);
}

// --to FORMAT or --from FORMAT, then the operands.
void read_conversion(int argc, char** argv, const ProgramSpec& program, CommandLine& line) {
    if (argc < 3) option_fault(program, "takes --to FORMAT or --from FORMAT");
    if (std::strcmp(argv[1], "--to") == 0)
        line.to = argv[2];
    else if (std::strcmp(argv[1], "--from") == 0)
        line.from = argv[2];
    else
        option_fault(program, "takes --to FORMAT or --from FORMAT");
    for (int k = 3; k < argc; ++k) line.operands.push_back(argv[k]);
}

[[noreturn]] void file_fault(const char* what, const char* path, int error) {
    std::string message = what;
    message.append(" '").append(printable(path)).append("': ").append(std::strerror(error));
    Abort_text(message.c_str());
}

// The operands [INFILE [OUTFILE]] take the places of standard input and
// output. An output that is the input itself is refused: writing it would
// destroy what is still to be read.
void open_files(const ProgramSpec& program, const CommandLine& line) {
    if (line.operands.size() > 2)
        option_fault(program, "takes at most an input and an output file");
    const char* in = line.operands.size() > 0 ? line.operands[0] : "-";
    const char* out = line.operands.size() > 1 ? line.operands[1] : "-";
    if (std::strcmp(in, "-") != 0) {
        int fd;
        do fd = open(in, O_RDONLY);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) file_fault("cannot open", in, errno);
        if (dup2(fd, 0) < 0) file_fault("cannot read", in, errno);
        close(fd);
    }
    if (std::strcmp(out, "-") != 0) {
        struct stat input {
        }, output{};
        if (stat(out, &output) == 0 && fstat(0, &input) == 0 && S_ISREG(output.st_mode) &&
            input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
            std::string message = "the output '";
            message.append(printable(out)).append("' is the input: writing it would destroy it");
            Abort_text(message.c_str());
        }
        int fd;
        do fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) file_fault("cannot write", out, errno);
        if (dup2(fd, 1) < 0) file_fault("cannot write", out, errno);
        close(fd);
    }
}

} // namespace

void option_fault(const ProgramSpec& program, const char* what) {
    std::string message = what;
    message.append("\n ").append(program.usage);
    Abort_text(message.c_str());
}

CommandLine parse_command_line(int argc, char** argv, const ProgramSpec& program) {
    set_program_name(program.name);
    // Memory that runs out ends the program with a message and status 1,
    // not an uncaught exception.
    std::set_new_handler(out_of_memory);
    answer_help_and_version(argc, argv, program);
    CommandLine line;
    const unsigned o = program.options;
    if ((o & OPT_CONVERT) != 0) {
        read_conversion(argc, argv, program, line);
        if ((o & OPT_FILES) != 0) open_files(program, line);
        return line;
    }
    std::string letters;
    if ((o & OPT_MODES) != 0) letters += "upt";
    if ((o & OPT_POSITIONS) != 0) letters += "p:";
    if ((o & OPT_THREADS) != 0) letters += "j:";
    if ((o & OPT_INVERT) != 0) letters += "x";
    if ((o & OPT_SPLIT) != 0) letters += "r:";
    if ((o & OPT_QUIET) != 0) letters += "q";
    if ((o & OPT_FORMULAS) != 0) letters += "n:f:";
    if ((o & OPT_COUNT) != 0) letters += "c";
    if ((o & OPT_CANONICAL) != 0) letters += "C";
    const OwnOption* own = program.own;
    const OwnOption* own_end = program.own + program.nown;
    for (const OwnOption* r = own; r < own_end; ++r)
        if (r->letter != 0) {
            letters += r->letter;
            if (r->takes_value) letters += ':';
        }
    // A word is not a letter: taken out before the letters, in its place
    // among the program's own options.
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        const OwnOption* word = own;
        while (word < own_end && (word->word == nullptr || std::strcmp(argv[k], word->word) != 0))
            ++word;
        if (word < own_end)
            line.own.push_back({word, nullptr});
        else
            argv[kept++] = argv[k];
    }
    argc = kept;
    int c;
    while ((c = getopt(argc, argv, letters.c_str())) != -1) {
        const OwnOption* mine = own;
        while (mine < own_end && (mine->letter == 0 || mine->letter != c)) ++mine;
        if (c != '?' && mine < own_end) {
            line.own.push_back({mine, mine->takes_value ? optarg : nullptr});
            continue;
        }
        switch (c) {
        case 'u':
            break;
        case 'p':
            if ((o & OPT_POSITIONS) != 0)
                read_positions(program, optarg, line);
            else
                line.mode = 1;
            break;
        case 't':
            line.mode = 3;
            break;
        case 'j':
            if (!parse_number(optarg, 1, MAX_THREADS, line.threads))
                option_fault(program, THREADS_FAULT);
            break;
        case 'x':
            line.invert = true;
            break;
        case 'r':
            read_split(program, optarg, line);
            break;
        case 'q':
            line.quiet = true;
            break;
        case 'c':
            line.count = true;
            break;
        case 'C':
            line.canonical = true;
            break;
        case 'n':
        case 'f':
            line.formulas.push_back({static_cast<char>(c), optarg});
            break;
        default: {
            // getopt has said what it met. A missing value is a fault of
            // the option; a letter outside the set is the program's to judge.
            if ((o & OPT_THREADS) != 0 && optopt == 'j') option_fault(program, THREADS_FAULT);
            if ((o & OPT_SPLIT) != 0 && optopt == 'r') option_fault(program, SPLIT_FAULT);
            if ((o & OPT_POSITIONS) != 0 && optopt == 'p') option_fault(program, POSITIONS_FAULT);
            if ((o & OPT_FORMULAS) != 0 && optopt == 'n')
                option_fault(program, "Option -n wants a formula");
            if ((o & OPT_FORMULAS) != 0 && optopt == 'f')
                option_fault(program, "Option -f wants the path of a file of formulas");
            for (const OwnOption* r = own; r < own_end; ++r)
                if (r->letter != 0 && r->letter == optopt && r->takes_value)
                    option_fault(program, r->missing);
            if (program.unknown_fatal && program.synopsis != nullptr) Abort(program.synopsis, -1);
            if (program.unknown_fatal) {
                char what[] = "unknown option -?";
                what[sizeof what - 2] =
                    optopt >= 0x21 && optopt < 0x7f ? static_cast<char>(optopt) : '?';
                option_fault(program, what);
            }
            break;
        }
        }
    }
    for (int k = optind; k < argc; ++k) line.operands.push_back(argv[k]);
    if (program.operands >= 0 && static_cast<int>(line.operands.size()) != program.operands)
        Abort(program.synopsis, -1);
    if ((o & OPT_FILES) != 0) open_files(program, line);
    return line;
}

int thread_count(int threads) {
    // The cores this process may run on: its affinity mask, which taskset,
    // a batch system or a container narrows, and else every core there is.
    int cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
    if (cores <= 0) cores = 1;
    // The reader and the writer have threads of their own; more evaluating
    // threads than the cores left for them only compete for those cores.
    int room = cores >= 4 ? cores - 2 : cores;
    if (threads <= 0) return room;
    return threads < room ? threads : room;
}
