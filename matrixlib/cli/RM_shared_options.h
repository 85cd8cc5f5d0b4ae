// The options that several programs take, one row each, and the tables that
// programs include whole. A program that says an option in words of its own
// takes the shared row with another help text (with_help), so that each
// option is read and checked in one place.
#pragma once

#include "cli/RM_cmdline.h"

#include <cstring>

inline constexpr const char* THREADS_FAULT = "Option -j wants a number of threads from 1 to 1024";
inline constexpr const char* SPLIT_FAULT =
    "Option -r wants RES/MOD, numbers with 0 <= RES < MOD <= 1000000";
inline constexpr const char* POSITIONS_FAULT =
    "Option -p wants FROM-TO, positions from 1 with FROM <= TO";
inline constexpr const char* SIZES_FAULT = "Option -s wants SIZES: N or MIN-MAX, from 2 to 16";
inline constexpr const char* FORMULA_FAULT = "Option -n wants a formula";
inline constexpr const char* FORMULA_FILE_FAULT = "Option -f wants the path of a file of formulas";

// RES/MOD into residue and modulus; FROM-TO into first and last.
bool read_split(CommandLine& line, const char* text);
bool read_positions(CommandLine& line, const char* text);

template <typename S> constexpr OptionRow<S> with_help(OptionRow<S> row, const char* help) {
    row.help = help;
    return row;
}

template <typename S>
constexpr OptionRow<S> mode_row(char letter, PrintMode mode, const char* help) {
    OptionRow<S> r;
    r.letter = letter;
    r.help = help;
    r.mode = &S::mode;
    r.mode_value = mode;
    return r;
}

template <typename S>
constexpr OptionRow<S> flag_row(char letter, bool S::*flag, const char* help) {
    OptionRow<S> r;
    r.letter = letter;
    r.help = help;
    r.flag = flag;
    return r;
}

template <typename S> constexpr OptionRow<S> threads_row(const char* help) {
    OptionRow<S> r;
    r.letter = 'j';
    r.value = "N";
    r.help = help;
    r.fault = THREADS_FAULT;
    r.number = &S::threads;
    r.lo = 1;
    r.hi = 1024;
    return r;
}

// An option whose value `read` takes: a letter, or with letter 0 a word.
template <typename S>
constexpr OptionRow<S> value_row(char letter, const char* word, const char* value, const char* help,
                                 const char* fault, bool (*read)(S&, const char*)) {
    OptionRow<S> r;
    r.letter = letter;
    r.word = word;
    r.value = value;
    r.help = help;
    r.fault = fault;
    r.read = read;
    return r;
}

template <typename S> constexpr OptionRow<S> split_row(const char* help) {
    return value_row<S>('r', nullptr, "RES/MOD", help, SPLIT_FAULT,
                        [](S& s, const char* v) { return read_split(s, v); });
}

template <typename S> constexpr OptionRow<S> positions_row(const char* help) {
    return value_row<S>('p', nullptr, "FROM-TO", help, POSITIONS_FAULT,
                        [](S& s, const char* v) { return read_positions(s, v); });
}

// -n FORMULA and -f FILE, kept in the order given.
template <typename S> constexpr OptionRow<S> formula_row(char letter, const char* help) {
    if (letter == 'n')
        return value_row<S>('n', nullptr, "FORMULA", help, FORMULA_FAULT, [](S& s, const char* v) {
            s.formulas.push_back({'n', v});
            return true;
        });
    return value_row<S>('f', nullptr, "FILE", help, FORMULA_FILE_FAULT, [](S& s, const char* v) {
        s.formulas.push_back({'f', v});
        return true;
    });
}

template <typename S> constexpr OptionRow<S> text_row(const char* text, bool heading = false) {
    OptionRow<S> r;
    r.help = text;
    r.heading = heading;
    return r;
}

template <typename S> constexpr OptionRow<S> operand_row(const char* name, const char* help) {
    OptionRow<S> r;
    r.word = name;
    r.help = help;
    r.operand = true;
    return r;
}

template <typename S> constexpr OptionRow<S> word_row(const char* word, const char* help) {
    OptionRow<S> r;
    r.word = word;
    r.help = help;
    return r;
}

// -u names the default mode, a matrix stream, and changes nothing: "-p -u"
// still prints tables.
template <typename S> constexpr OptionRow<S> stream_row(const char* help) {
    OptionRow<S> r;
    r.letter = 'u';
    r.help = help;
    return r;
}

// The selection programs' options.
template <typename S>
inline const OptionRow<S> SELECTION_ROWS[] = {
    stream_row<S>("write the kept matrices as a matrix stream (the default)"),
    mode_row<S>('p', PrintMode::plain, "print them as plain-text tables, each with its number"),
    mode_row<S>('P', PrintMode::full,
                "print every table of each, headed by its position in the input\n"
                "(the mN of the pair programs, isosel and matcat -p)"),
    mode_row<S>('t', PrintMode::tex, "write them as one LaTeX document"),
    flag_row<S>('c', &S::count, "write only the number of matrices kept"),
    threads_row<S>("evaluate on N threads, 1 to 1024 (default: every core); the\n"
                   "output is the same"),
    flag_row<S>('x', &S::invert, "keep the matrices that would be dropped, and drop the others"),
    flag_row<S>('v', &S::summary,
                "at the end, the matrices read and kept and the seconds taken\n"
                "on standard error"),
};

// The pair programs' options.
template <typename S>
inline const OptionRow<S> PAIR_ROWS[] = {
    threads_row<S>("use N threads, 1 to 1024 (default: every core); the output is\n"
                   "the same"),
    split_row<S>("only the outer matrices whose number is RES modulo MOD"),
    flag_row<S>('q', &S::quiet, "no progress line on a terminal's standard error"),
    flag_row<S>('e', &S::end_mark, "end a complete run with the line \"# complete: P pairs\""),
};

// What every program answers, before it reads any other option.
template <typename S>
inline const OptionRow<S> HELP_ROWS[] = {
    word_row<S>("--help", "show this text (also -help and -h)"),
    word_row<S>("--version", "show the version"),
};

// The operands [INFILE [OUTFILE]].
template <typename S>
inline const OptionRow<S> FILE_ROWS[] = {
    operand_row<S>("INFILE", "the stream to read (none, or -: standard input)"),
    operand_row<S>("OUTFILE", "where to write (none, or -: standard output)"),
};

// The tables of a selection program that takes the shared options alone.
template <typename S> std::vector<OptionTable<S>> selection_tables() {
    return {{14, SELECTION_ROWS<S>}, {14, HELP_ROWS<S>}, {14, FILE_ROWS<S>}};
}
