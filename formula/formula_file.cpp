/*
 * Gathers formulas from options, files and operands into one list, each with its expected outcome
 * and source. given_formulas passes the list to read_formula_file, which appends to it, so command
 * line order is kept. A file that fails to open or read ends the program.
 */
#include "formula/formula_file.h"

#include "record/RM.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void formula_file_fault(const char* path, int error) {
    std::string message = "cannot read the formula file '";
    message.append(printable(path)).append("': ").append(std::strerror(error));
    Abort_text(message.c_str());
}

} // namespace

// A line that fails to read (a directory, say) is a fault, not the end of
// the file.
void read_formula_file(const char* path, std::vector<GivenFormula>& to) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) formula_file_fault(path, errno);
    int number = 0;
    std::string text;
    for (int c = 0; c != EOF;) {
        text.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') text += static_cast<char>(c);
        if (c == EOF && std::ferror(f)) formula_file_fault(path, errno);
        // After a final newline comes one empty read, which is no line; a last line without a
        // newline still counts.
        if (c == EOF && text.empty()) break;
        // Blank and comment lines count too, so the number matches the file.
        ++number;
        std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        std::size_t last = text.find_last_not_of(" \t\r\n");
        std::string formula = text.substr(first, last - first + 1);
        // "not p # x" gives "p" with must_fail set; a bare "not" has lost its space to trimming
        // and stays a plain formula.
        bool must_fail = formula.compare(0, 4, "not ") == 0;
        if (must_fail) formula.erase(0, 4);
        to.push_back({formula, must_fail, printable(path) + " line " + std::to_string(number)});
    }
    std::fclose(f);
}

std::string shown_formula(const std::string& text) {
    const std::size_t most = 60;
    // The limit counts bytes of the raw text, before printable.
    return text.size() <= most ? printable(text) : printable(text.substr(0, most)) + "...";
}

std::vector<GivenFormula> given_formulas(const CommandLine& line) {
    std::vector<GivenFormula> given;
    for (const CommandLine::FormulaOption& f : line.formulas) {
        if (f.letter == 'n')
            given.push_back({f.text, true, "-n"});
        else
            read_formula_file(f.text, given);
    }
    // Operands are numbered from 1, options not counted.
    for (std::size_t k = 0; k < line.operands.size(); ++k)
        given.push_back({line.operands[k], false, "argument " + std::to_string(k + 1)});
    return given;
}
