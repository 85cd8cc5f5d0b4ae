// Options are read in the POSIX manner (letters clustered, a value attached or
// in the next word, "--" ending them) and, as GNU's tools do, also after the
// operands. Every fault gets one message: the program's name, what is wrong
// (the option named whole, the value shown), and the usage line.
#include "cli/RM_cmdline.h"

#include "record/RM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef SUITE_VERSION
#define SUITE_VERSION "0"
#endif

namespace {

[[noreturn]] void unknown_option(const ProgramSpec& program, const char* option) {
    std::string what = "unknown option ";
    what += printable(option);
    option_fault(program, what.c_str());
}

constexpr long MAX_THREADS = 1024;
constexpr long MAX_MODULUS = 1000000;

// The answer to --help or --version; a write that fails is a fault like
// any other output's.
[[noreturn]] void answer(const char* text) {
    errno = 0;
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        Abort_write(errno);
    if (std::fclose(stdout) != 0) Abort_write(errno);
    std::exit(0);
}

// --help and --version are answered before the option parser sees them
// (it would read --help as -h -e -l -p), and so are -help and -h, as the
// field's filters take them; "--" ends the search.
void answer_help_and_version(int argc, char** argv, const ProgramSpec& program) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0) return;
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-help") == 0 ||
            std::strcmp(argv[k], "-h") == 0) {
            answer(program.help);
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            const std::string version = std::string(program.name) + " " + SUITE_VERSION + "\n";
            answer(version.c_str());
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
    if (slash == nullptr) option_value_fault(program, SPLIT_FAULT, text);
    std::string res(text, static_cast<std::size_t>(slash - text));
    if (!parse_number(res.c_str(), 0, MAX_MODULUS, line.residue) ||
        !parse_number(slash + 1, 1, MAX_MODULUS, line.modulus) || line.residue >= line.modulus)
        option_value_fault(program, SPLIT_FAULT, text);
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
        option_value_fault(program, POSITIONS_FAULT, text);
}

// --to FORMAT or --from FORMAT, then the operands, --pairs FILE and
// --labels FILE.
void read_conversion(int argc, char** argv, const ProgramSpec& program, CommandLine& line) {
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] != 0 && std::strcmp(argv[1], "--to") != 0 &&
        std::strcmp(argv[1], "--from") != 0)
        unknown_option(program, argv[1]);
    if (argc < 3) option_fault(program, "takes --to FORMAT or --from FORMAT");
    if (std::strcmp(argv[1], "--to") == 0)
        line.to = argv[2];
    else if (std::strcmp(argv[1], "--from") == 0)
        line.from = argv[2];
    else
        option_fault(program, "takes --to FORMAT or --from FORMAT");
    bool options_end = false;
    for (int k = 3; k < argc; ++k) {
        if (!options_end && std::strcmp(argv[k], "--") == 0) {
            options_end = true;
            continue;
        }
        if (!options_end &&
            (std::strcmp(argv[k], "--pairs") == 0 || std::strcmp(argv[k], "--labels") == 0)) {
            const bool pairs = argv[k][2] == 'p';
            if (k + 1 >= argc)
                option_fault(program, pairs ? "--pairs wants a FILE" : "--labels wants a FILE");
            (pairs ? line.pairs : line.labels) = argv[++k];
            continue;
        }
        if (!options_end && argv[k][0] == '-' && argv[k][1] != 0) unknown_option(program, argv[k]);
        line.operands.push_back(argv[k]);
    }
}

[[noreturn]] void file_fault(const char* what, const char* path, int error) {
    std::string message = what;
    message.append(" '").append(printable(path)).append("': ").append(std::strerror(error));
    Abort_text(message.c_str());
}

const OwnOption* own_letter(const ProgramSpec& program, char letter) {
    for (int k = 0; k < program.nown; ++k)
        if (program.own[k].letter != 0 && program.own[k].letter == letter) return &program.own[k];
    return nullptr;
}

const char* const FORMULA_FAULT = "Option -n wants a formula";
const char* const FORMULA_FILE_FAULT = "Option -f wants the path of a file of formulas";

// The letters the programs share: the option bit that gives each, whether it
// takes a value, and what is wrong when the value is missing. The first row
// of a letter whose bit the program has is the one it takes (-p is FROM-TO
// where a program has positions, else the plain-text mode).
struct SharedLetter {
    char letter;
    unsigned option;
    bool takes_value;
    const char* missing;
};
const SharedLetter SHARED_LETTERS[] = {
    {'u', OPT_MODES, false, nullptr},
    {'t', OPT_MODES, false, nullptr},
    {'P', OPT_MODES, false, nullptr},
    {'p', OPT_POSITIONS, true, POSITIONS_FAULT},
    {'p', OPT_MODES, false, nullptr},
    {'j', OPT_THREADS, true, THREADS_FAULT},
    {'x', OPT_INVERT, false, nullptr},
    {'r', OPT_SPLIT, true, SPLIT_FAULT},
    {'q', OPT_QUIET, false, nullptr},
    {'n', OPT_FORMULAS, true, FORMULA_FAULT},
    {'f', OPT_FORMULAS, true, FORMULA_FILE_FAULT},
    {'c', OPT_COUNT, false, nullptr},
    {'C', OPT_CANONICAL, false, nullptr},
    {'v', OPT_SUMMARY, false, nullptr},
    {'e', OPT_END_MARK, false, nullptr},
};

// How the program takes a letter: its own row, or the shared one; neither
// when it does not take it.
struct Letter {
    const OwnOption* own = nullptr;
    const SharedLetter* shared = nullptr;
    bool taken() const { return own != nullptr || shared != nullptr; }
    bool takes_value() const { return own != nullptr ? own->takes_value : shared->takes_value; }
    const char* missing() const { return own != nullptr ? own->missing : shared->missing; }
};

Letter find_letter(const ProgramSpec& program, char letter) {
    Letter l;
    l.own = own_letter(program, letter);
    if (l.own != nullptr) return l;
    for (const SharedLetter& row : SHARED_LETTERS)
        if (row.letter == letter && (program.options & row.option) != 0) {
            l.shared = &row;
            break;
        }
    return l;
}

void read_option(const ProgramSpec& program, const Letter& l, const char* value,
                 CommandLine& line) {
    if (l.own != nullptr) {
        line.own.push_back({l.own, value});
        return;
    }
    const char letter = l.shared->letter;
    switch (letter) {
    case 'p':
        if (l.shared->option == OPT_POSITIONS)
            read_positions(program, value, line);
        else
            line.mode = PrintMode::plain;
        break;
    case 't':
        line.mode = PrintMode::tex;
        break;
    case 'P':
        line.mode = PrintMode::full;
        break;
    case 'j':
        if (!parse_number(value, 1, MAX_THREADS, line.threads))
            option_value_fault(program, THREADS_FAULT, value);
        break;
    case 'x':
        line.invert = true;
        break;
    case 'r':
        read_split(program, value, line);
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
    case 'v':
        line.summary = true;
        break;
    case 'e':
        line.end_mark = true;
        break;
    case 'n':
    case 'f':
        line.formulas.push_back({letter, value});
        break;
    default: // 'u', the default mode
        break;
    }
}

// Whether two descriptors are one regular file.
bool same_file(int a, int b) {
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void refuse_output_that_is(const char* input, int input_fd) {
    if (!same_file(input_fd, 1)) return;
    std::string message = "the output is the input";
    if (input != nullptr) message.append(" '").append(printable(input)).append("'");
    message += ": writing it would destroy what is still to be read";
    Abort_text(message.c_str());
}

void open_operands(const ProgramSpec& program, const std::vector<const char*>& operands,
                   const std::vector<const char*>& also_read) {
    if (operands.size() > 2) option_fault(program, "takes at most an input and an output file");
    const char* in = operands.size() > 0 ? operands[0] : "-";
    const char* out = operands.size() > 1 ? operands[1] : "-";
    if (std::strcmp(in, "-") != 0) {
        int fd;
        do fd = open(in, O_RDONLY);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) file_fault("cannot open", in, errno);
        if (dup2(fd, 0) < 0) file_fault("cannot read", in, errno);
        close(fd);
        set_input_name(in);
    }
    if (std::strcmp(out, "-") != 0) {
        // Opened without truncating first: a file that is the input is
        // refused before anything in it is lost.
        int fd;
        do fd = open(out, O_WRONLY | O_CREAT, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) file_fault("cannot write", out, errno);
        if (same_file(0, fd)) {
            std::string message = "the output '";
            message.append(printable(out)).append("' is the input: writing it would destroy it");
            Abort_text(message.c_str());
        }
        for (const char* path : also_read) {
            const int read_fd = open(path, O_RDONLY);
            const bool same = read_fd >= 0 && same_file(read_fd, fd);
            if (read_fd >= 0) close(read_fd);
            if (!same) continue;
            std::string message = "the output '";
            message.append(printable(out)).append("' is the input '").append(printable(path));
            message += "': writing it would destroy it";
            Abort_text(message.c_str());
        }
        if (ftruncate(fd, 0) < 0 && errno != EINVAL) file_fault("cannot write", out, errno);
        if (dup2(fd, 1) < 0) file_fault("cannot write", out, errno);
        close(fd);
    }
    // Standard output given by the shell (">>", "1<>") may be the input too.
    refuse_output_that_is(std::strcmp(in, "-") != 0 ? in : nullptr, 0);
    for (const char* path : also_read) {
        const int read_fd = open(path, O_RDONLY);
        if (read_fd < 0) continue; // the program reports it when it reads
        refuse_output_that_is(path, read_fd);
        close(read_fd);
    }
}

void option_fault(const ProgramSpec& program, const char* what) {
    std::string message = what;
    message.append("\n ").append(program.usage);
    Abort_text(message.c_str());
}

void option_value_fault(const ProgramSpec& program, const char* what, const char* value) {
    std::string shown = printable(value != nullptr ? value : "");
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    std::string message = what;
    message.append(", not '").append(shown).append("'");
    option_fault(program, message.c_str());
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
        // The pair and label files are read as well as INFILE.
        std::vector<const char*> also_read;
        if (line.pairs != nullptr) also_read.push_back(line.pairs);
        if (line.labels != nullptr) also_read.push_back(line.labels);
        if ((o & OPT_FILES) != 0) open_operands(program, line.operands, also_read);
        return line;
    }
    const OwnOption* own = program.own;
    const OwnOption* own_end = program.own + program.nown;
    // Options may stand before, between and after the operands; "--" ends
    // them, and "-" alone is an operand (standard input or output).
    bool options_end = false;
    for (int k = 1; k < argc; ++k) {
        const char* a = argv[k];
        if (!options_end && std::strcmp(a, "--") == 0) {
            options_end = true;
            continue;
        }
        if (options_end || a[0] != '-' || a[1] == 0) {
            line.operands.push_back(a);
            continue;
        }
        if (a[1] == '-') {
            const OwnOption* word = own;
            while (word < own_end && (word->word == nullptr || std::strcmp(a, word->word) != 0))
                ++word;
            if (word == own_end) unknown_option(program, a);
            line.own.push_back({word, nullptr});
            continue;
        }
        // A cluster of letters; a letter that takes a value takes the rest
        // of the word, or else the next word.
        for (const char* c = a + 1; *c != 0; ++c) {
            const Letter l = find_letter(program, *c);
            if (!l.taken()) {
                const char shown[3] = {'-', *c, 0};
                unknown_option(program, shown);
            }
            const char* value = nullptr;
            if (l.takes_value()) {
                if (c[1] != 0)
                    value = c + 1;
                else if (k + 1 < argc)
                    value = argv[++k];
                else
                    option_fault(program, l.missing());
            }
            read_option(program, l, value, line);
            if (value != nullptr) break;
        }
    }
    if (program.operands >= 0 && static_cast<int>(line.operands.size()) != program.operands)
        Abort(program.synopsis, -1);
    if ((o & OPT_FILES) != 0) open_operands(program, line.operands);
    return line;
}

namespace {

bool parse_size(const char* text, const char* end, int& value) {
    if (text == end || end - text > 2) return false;
    value = 0;
    for (const char* c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    return value >= 2 && value <= MAXEL;
}

} // namespace

bool parse_sizes(const char* text, int& low, int& high) {
    const char* end = text + std::strlen(text);
    const char* dash = std::strchr(text, '-');
    if (dash == nullptr) {
        if (!parse_size(text, end, low)) return false;
        high = low;
        return true;
    }
    return parse_size(text, dash, low) && parse_size(dash + 1, end, high) && low <= high;
}
