// tautsel: keeps the matrices of standard input in which the given formulas
// are valid and the -n formulas are not.
#include "cli/RM_cmdline.h"
#include "cli/RM_driver_options.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_invert.h"
#include "formula/formula.h"
#include "formula/formula_file.h"
#include "formula/formula_select.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define USAGE                                                                                      \
    "usage: tautsel [-u|-p|-P|-t|-c] [-j N] [-x] [-v] [-n FORMULA]... FORMULA...\n"                \
    "        tautsel [-u|-p|-P|-t|-c] [-j N] [-x] [-v] [-n FORMULA]... -e FORMULA|-f FILE...\n"    \
    "                [INFILE [OUTFILE]]"

// The formulas of -e, which make the operands files.
struct TautselLine : CommandLine {
    std::vector<const char*> e;
};

OptionRow<TautselLine> e_row() {
    return value_row<TautselLine>(
        'e', nullptr, "FORMULA", "a formula that must hold in a kept matrix",
        "Option -e wants a formula", [](TautselLine& line, const char* v) {
            line.e.push_back(v);
            return true;
        });
}

const OptionRow<TautselLine> tautsel_rows[] = {
    formula_row<TautselLine>('n', "a formula that must fail in a kept matrix"),
    e_row(),
    formula_row<TautselLine>('f', "formulas one per line; # starts a comment, \"not \" a -n "
                                  "formula"),
};

const OptionRow<TautselLine> operands_heading[] = {
    text_row<TautselLine>("With -e or -f the operands are files, else they are formulas:", true),
};

const Program<TautselLine> program{
    {"tautsel", USAGE,
     "Keeps the matrices of the stream in which every FORMULA is\n"
     "valid (every assignment gives a designated value) and every -n FORMULA is not.\n"
     "A rule A1, A2 / B is valid when every assignment designating A1 and A2\n"
     "designates B. Variables: p, q, p1, ... (a letter other than v and o);\n"
     "~A negation, !A necessity, A o B or A * B fusion, A & B meet, A v B or A | B\n"
     "join, A -> B implication (to the right); connectives of the header by name:\n"
     "c, u(A), b(A, B). Binding from strongest: prefix, o, &, v, ->.\n",
     "tautsel"},
    {{14, SELECTION_ROWS<TautselLine>},
     {14, tautsel_rows},
     {14, HELP_ROWS<TautselLine>},
     {14, operands_heading},
     {14, FILE_ROWS<TautselLine>}}};

namespace {

bool names_a_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

int main(int argc, char** argv) {
    TautselLine line = parse_command_line(argc, argv, program);
    // Formulas come from -e and -f, and then the operands are INFILE and
    // OUTFILE; without either, the operands are the formulas (a file name is
    // never read as a formula, nor a formula as a file).
    bool files = !line.e.empty();
    for (const CommandLine::FormulaOption& f : line.formulas) files = files || f.letter == 'f';
    std::vector<const char*> operands;
    if (files) operands.swap(line.operands);
    std::vector<GivenFormula> given = given_formulas(line);
    for (const char* e : line.e) given.push_back({e, false, "-e"});
    if (given.empty()) {
        // Formula files that hold only comments and blank lines give none.
        std::string what = "no formula was given";
        bool files_named = false;
        for (const CommandLine::FormulaOption& f : line.formulas)
            if (f.letter == 'f') {
                what += ": '" + printable(f.text) + "' holds none";
                files_named = true;
            }
        if (!files_named) what += ": give FORMULA, -e FORMULA or -f FILE";
        option_fault(program.info, what.c_str());
    }
    // Every formula's syntax is checked before anything is read; its names
    // once the header is known. An operand that is no formula but a file
    // was meant as the stream.
    for (const GivenFormula& g : given) {
        if (!files && !compile_plain_formula(g.text).empty() && names_a_file(g.text)) {
            const std::string what = "'" + printable(g.text) +
                                     "' is a file, not a formula: give formulas with -e or -f "
                                     "to read it as the stream";
            option_fault(program.info, what.c_str());
        }
        const std::string error = check_formula_syntax(g.text);
        if (!error.empty()) {
            const std::string what =
                "formula '" + shown_formula(g.text) + "' (" + g.where + "): " + error;
            Abort_text(what.c_str());
        }
    }
    open_operands(program.info, operands);
    select_formulas(given);
    // A formula can name the fusion only when the header has it.
    return run_selection(line, program.info, taut, compile_selected_formulas,
                         FusionUse::when_has_fus);
}
