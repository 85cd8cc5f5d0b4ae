// Formulas as the programs take them: given on the command line or read from
// a file of formulas, one a line ("#" starts a comment, "not " marks one that
// must fail), each with where it came from for the messages.
#pragma once

#include "cli/RM_cmdline.h"

#include <string>
#include <vector>

struct GivenFormula {
    std::string text;
    bool must_fail;
    std::string where; // "argument 2", "-n", "FILE line 7"
};

// Appends the formulas of the file; lines of any length. A file that cannot
// be read ends the program through Abort with the reason.
void read_formula_file(const char* path, std::vector<GivenFormula>& to);

// What a message shows of a formula: enough to find it.
std::string shown_formula(const std::string& text);

// Every formula of the command line, in order: -n FORMULA and -f FILE as
// given, then the operands.
std::vector<GivenFormula> given_formulas(const CommandLine& line);
