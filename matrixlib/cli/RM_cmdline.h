// The one command line of the suite's programs. A program declares what it
// is (its name, usage line and what it does) and a table of its options, one
// row each. The rows drive the parsing, the range checks and the --help
// text. The parser answers --help and --version, reads the options and their
// values, and ends every fault in them through Abort with what is wrong and
// the usage line.
#pragma once

#include "output/RM_output.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// What every program's options may set. A program with options of its own
// derives its settings from it.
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
    std::vector<const char*> operands;
};

// What a program declares of itself.
struct ProgramInfo {
    const char* name;
    const char* usage; // the usage line, "usage: PROGRAM ...", shown with every fault
    const char* about; // what the program does: the help's lines before "Options:"
    const char* page;  // its manual page: "See PAGE(1) and matrixstream(5)."
    // The number of operands wanted, or -1 for any. A wrong number ends
    // through Abort with `synopsis`.
    int operands = -1;
    const char* synopsis = nullptr;
    // The operands are [INFILE [OUTFILE]], "-" for standard input or
    // output: the parser opens them in place of standard input and output.
    bool files = false;
    // Set when the first word must be an option whose row has `first`
    // (matconv's --to or --from): the fault when it is not.
    const char* first_fault = nullptr;
    // The usage as the help shows it, when it is laid out otherwise than in
    // the faults' one line.
    const char* help_usage = nullptr;
};

// One option of a program: how it is written, what it sets, and its line in
// the help. A row with neither letter nor word is a line of the help alone.
template <typename S> struct OptionRow {
    char letter = 0;             // -x; 0 for a word option
    const char* word = nullptr;  // --orders
    const char* value = nullptr; // the value's name in the help ("N"); null: takes none
    // The help text. Each '\n' starts a line, indented under the first.
    const char* help = nullptr;
    const char* fault = nullptr; // what is wrong with a missing or bad value
    // What it sets, one of these (none: --help and --version, which the
    // parser answers before it reads the rows).
    bool S::*flag = nullptr; // set to true
    PrintMode S::*mode = nullptr;
    PrintMode mode_value = PrintMode::stream;
    int S::*number = nullptr; // a decimal number from lo to hi
    int lo = 0, hi = 0;
    const char* S::*text = nullptr; // the value as given
    // Reads the value into the settings; false when it is bad, and the
    // parser reports `fault` with the value.
    bool (*read)(S& settings, const char* value) = nullptr;
    bool first = false;   // must be the first word (see ProgramInfo::first_fault)
    bool operand = false; // the help line of an operand (INFILE), not an option
    bool heading = false; // a line of the help alone, at the left (else indented)
};

// The rows of one part of the help, with the column its texts begin in.
template <typename S> struct OptionTable {
    int column = 14;
    std::span<const OptionRow<S>> rows;
};

// A program and its options. The tables are printed in order.
template <typename S> struct Program {
    ProgramInfo info;
    std::vector<OptionTable<S>> tables;
};

// Ends the program through Abort with `what` and the program's usage line.
[[noreturn]] void option_fault(const ProgramInfo& program, const char* what);
// The same for a value that is wrong, shown after `what`.
[[noreturn]] void option_value_fault(const ProgramInfo& program, const char* what,
                                     const char* value);

// [INFILE [OUTFILE]] in place of standard input and output ("-" or none: they
// stay). An output that is the input, or one of the other files the program
// reads (`also_read`), however it was opened, is refused before anything is
// read or lost.
void open_operands(const ProgramInfo& program, const std::vector<const char*>& operands,
                   const std::vector<const char*>& also_read = {});
// Ends the program through Abort when standard output is the regular file
// open as `input_fd` (named `input` in the message, when not null).
void refuse_output_that_is(const char* input, int input_fd);

// SIZES as -s takes it: N or MIN-MAX, numbers of elements from 2 to 16.
bool parse_sizes(const char* text, int& low, int& high);
// A decimal number from lo to hi, the whole text and nothing else.
bool parse_number(const char* text, long lo, long hi, int& value);

// What the parser knows of a row, whatever the program's settings.
struct RowView {
    char letter;
    const char* word;
    const char* value;
    const char* help;
    const char* fault;
    bool first, operand, heading;
    int column;
};

// The parser over the rows, for any settings: `apply(k, value)` takes row k
// with its value (null for a row that takes none). The operands are left in
// `line`. Before anything else it answers --help with `help` and --version.
void parse_rows(int argc, char** argv, const ProgramInfo& program, const std::vector<RowView>& rows,
                const std::string& help,
                void (*apply)(void* context, std::size_t row, const char* value), void* context,
                CommandLine& line);
// The --help text of a program: the usage line, what it does, "Options:",
// one line or more per row, and its manual page.
std::string help_text(const ProgramInfo& program, const std::vector<RowView>& rows);

template <typename S> RowView row_view(const OptionRow<S>& r, int column) {
    return {r.letter, r.word, r.value, r.help, r.fault, r.first, r.operand, r.heading, column};
}

// Reads the command line as the program declares it. Returns only when it is
// sound (or, for --help and --version, exits with status 0 after answering).
template <typename S> S parse_command_line(int argc, char** argv, const Program<S>& program) {
    std::vector<RowView> views;
    std::vector<const OptionRow<S>*> rows;
    for (const OptionTable<S>& table : program.tables)
        for (const OptionRow<S>& r : table.rows) {
            views.push_back(row_view(r, table.column));
            rows.push_back(&r);
        }
    struct Context {
        const Program<S>& program;
        const std::vector<const OptionRow<S>*>& rows;
        S line;
    } context{program, rows, S{}};
    auto apply = [](void* c, std::size_t k, const char* value) {
        Context& x = *static_cast<Context*>(c);
        const OptionRow<S>& r = *x.rows[k];
        if (r.flag != nullptr) x.line.*r.flag = true;
        if (r.mode != nullptr) x.line.*r.mode = r.mode_value;
        if (r.text != nullptr) x.line.*r.text = value;
        if (r.number != nullptr && !parse_number(value, r.lo, r.hi, x.line.*r.number))
            option_value_fault(x.program.info, r.fault, value);
        if (r.read != nullptr && !r.read(x.line, value))
            option_value_fault(x.program.info, r.fault, value);
    };
    parse_rows(argc, argv, program.info, views, help_text(program.info, views), apply, &context,
               context.line);
    return context.line;
}
