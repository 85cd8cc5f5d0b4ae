// Options are read in the POSIX manner (letters clustered, a value attached or
// in the next word, "--" ending them) and, as GNU's tools do, also after the
// operands. Every fault gets one message: the program's name, what is wrong
// (the option named whole, the value shown), and the usage line.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"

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

[[noreturn]] void unknown_option(const ProgramInfo& program, const char* option) {
    std::string what = "unknown option ";
    what += printable(option);
    option_fault(program, what.c_str());
}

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

// --help and --version are answered before the options are read (the
// parser would read --help as -h -e -l -p), and so are -help and -h, as the
// field's filters take them; "--" ends the search.
void answer_help_and_version(int argc, char** argv, const ProgramInfo& program,
                             const std::string& help) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0) return;
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-help") == 0 ||
            std::strcmp(argv[k], "-h") == 0) {
            answer(help.c_str());
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            const std::string version = std::string(program.name) + " " + SUITE_VERSION + "\n";
            answer(version.c_str());
        }
    }
}

void out_of_memory() {
    Abort("out of memory", -1);
}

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

[[noreturn]] void file_fault(const char* what, const char* path, int error) {
    std::string message = what;
    message.append(" '").append(printable(path)).append("': ").append(std::strerror(error));
    Abort_text(message.c_str());
}

bool is_option(const RowView& r) {
    return !r.operand && (r.letter != 0 || r.word != nullptr);
}

// The row of a letter, or -1.
long find_letter(const std::vector<RowView>& rows, char letter) {
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (is_option(rows[k]) && rows[k].letter == letter) return static_cast<long>(k);
    return -1;
}

// The row of a word, or -1.
long find_word(const std::vector<RowView>& rows, const char* word) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const RowView& r = rows[k];
        if (is_option(r) && r.word != nullptr && std::strcmp(r.word, word) == 0)
            return static_cast<long>(k);
    }
    return -1;
}

// The value of an option that takes one: the rest of the word when there is
// a rest, else the next word.
const char* value_of(const ProgramInfo& program, const RowView& r, const char* rest, int argc,
                     char** argv, int& k) {
    if (rest != nullptr && *rest != 0) return rest;
    if (k + 1 < argc) return argv[++k];
    option_fault(program, r.fault);
}

} // namespace

bool parse_number(const char* text, long lo, long hi, int& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end != 0 || v < lo || v > hi) return false;
    value = static_cast<int>(v);
    return true;
}

bool read_split(CommandLine& line, const char* text) {
    const char* slash = std::strchr(text, '/');
    if (slash == nullptr) return false;
    std::string res(text, static_cast<std::size_t>(slash - text));
    return parse_number(res.c_str(), 0, MAX_MODULUS, line.residue) &&
           parse_number(slash + 1, 1, MAX_MODULUS, line.modulus) && line.residue < line.modulus;
}

bool read_positions(CommandLine& line, const char* text) {
    const char* dash = std::strchr(text, '-');
    return dash != nullptr && parse_position(text, dash, line.first) &&
           parse_position(dash + 1, dash + std::strlen(dash), line.last) && line.first <= line.last;
}

std::string help_text(const ProgramInfo& program, const std::vector<RowView>& rows) {
    std::string help = program.help_usage != nullptr ? program.help_usage : program.usage;
    help.append("\n").append(program.about).append("Options:\n");
    for (const RowView& r : rows) {
        const std::string indent(static_cast<std::size_t>(r.column), ' ');
        std::string line;
        if (r.heading) {
            // A line of its own at the left.
        } else if (!is_option(r) && !r.operand) {
            line = indent;
        } else {
            line = "  ";
            if (r.letter != 0) line.append("-").append(1, r.letter);
            if (r.word != nullptr) line.append(r.word);
            if (r.value != nullptr) line.append(" ").append(r.value);
            line.append(line.size() < indent.size() ? indent.size() - line.size() : 1, ' ');
        }
        for (const char* c = r.help; *c != 0; ++c) {
            line += *c;
            if (*c == '\n') line += indent;
        }
        help.append(line).append("\n");
    }
    help.append("See ").append(program.page).append("(1) and matrixstream(5).\n");
    return help;
}

void parse_rows(int argc, char** argv, const ProgramInfo& program, const std::vector<RowView>& rows,
                const std::string& help,
                void (*apply)(void* context, std::size_t row, const char* value), void* context,
                CommandLine& line) {
    set_program_name(program.name);
    // Memory that runs out ends the program with a message and status 1,
    // not an uncaught exception.
    std::set_new_handler(out_of_memory);
    answer_help_and_version(argc, argv, program, help);
    int k = 1;
    if (program.first_fault != nullptr) {
        // The first word names what the program does (matconv --to FORMAT),
        // and its value is the next word, whatever it is.
        const long first = argc >= 2 ? find_word(rows, argv[1]) : -1;
        if (argc >= 2 && argv[1][0] == '-' && argv[1][1] != 0 &&
            (first < 0 || !rows[static_cast<std::size_t>(first)].first))
            unknown_option(program, argv[1]);
        if (argc < 3 || first < 0) option_fault(program, program.first_fault);
        apply(context, static_cast<std::size_t>(first), argv[2]);
        k = 3;
    }
    // Options may stand before, between and after the operands; "--" ends
    // them, and "-" alone is an operand (standard input or output).
    bool options_end = false;
    for (; k < argc; ++k) {
        const char* a = argv[k];
        if (!options_end && std::strcmp(a, "--") == 0) {
            options_end = true;
            continue;
        }
        if (options_end || a[0] != '-' || a[1] == 0) {
            line.operands.push_back(a);
            continue;
        }
        // A program that begins with a word (matconv) reads every option as
        // a word, and names an unknown one whole.
        if (a[1] == '-' || program.first_fault != nullptr) {
            const long w = find_word(rows, a);
            if (w < 0 || rows[static_cast<std::size_t>(w)].first) unknown_option(program, a);
            const RowView& r = rows[static_cast<std::size_t>(w)];
            const char* value =
                r.value != nullptr ? value_of(program, r, nullptr, argc, argv, k) : nullptr;
            apply(context, static_cast<std::size_t>(w), value);
            continue;
        }
        // A cluster of letters; a letter that takes a value takes the rest
        // of the word, or else the next word.
        for (const char* c = a + 1; *c != 0; ++c) {
            const long l = find_letter(rows, *c);
            if (l < 0) {
                const char shown[3] = {'-', *c, 0};
                unknown_option(program, shown);
            }
            const RowView& r = rows[static_cast<std::size_t>(l)];
            const char* value = nullptr;
            if (r.value != nullptr) value = value_of(program, r, c + 1, argc, argv, k);
            apply(context, static_cast<std::size_t>(l), value);
            if (value != nullptr) break;
        }
    }
    // The synopsis, then the usage line that says what the options are.
    if (program.operands >= 0 && static_cast<int>(line.operands.size()) != program.operands)
        option_fault(program, program.synopsis);
    if (program.files) open_operands(program, line.operands);
}

namespace {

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

void open_operands(const ProgramInfo& program, const std::vector<const char*>& operands,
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

void option_fault(const ProgramInfo& program, const char* what) {
    std::string message = what;
    message.append("\n ").append(program.usage);
    Abort_text(message.c_str());
}

void option_value_fault(const ProgramInfo& program, const char* what, const char* value) {
    std::string shown = printable(value != nullptr ? value : "");
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    std::string message = what;
    message.append(", not '").append(shown).append("'");
    option_fault(program, message.c_str());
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
