// tautsel's predicate: the formulas given, compiled once the header is
// known, judged in every matrix.
#include "formula/formula_select.h"

#include "formula/formula.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The predicate is a plain function: what it reads is the module's own.
std::vector<GivenFormula> given;
std::vector<Formula> formulas; // compiled once the header is known

} // namespace

void select_formulas(const std::vector<GivenFormula>& g) {
    given = g;
}

void compile_selected_formulas(const Matrix& header) {
    for (const GivenFormula& g : given) {
        Formula f;
        std::string error = compile_formula(g.text, header, f);
        if (!error.empty()) {
            std::string message =
                "formula '" + shown_formula(g.text) + "' (" + g.where + "): " + error;
            Abort_text(message.c_str());
        }
        f.must_fail = g.must_fail;
        formulas.push_back(std::move(f));
    }
}

// The plain formulas first: most matrices fail one of them early.
int taut(Matrix& m) {
    for (const Formula& f : formulas)
        if (!defined_in(f, m)) return 0;
    for (const Formula& f : formulas)
        if (!f.must_fail && !valid_in(f, m, nullptr)) return 0;
    bool labelled = false;
    int number = 0;
    for (const Formula& f : formulas) {
        if (!f.must_fail) continue;
        ++number;
        int falsifying[3 * NOTEVALS] = {};
        if (valid_in(f, m, falsifying)) return 0;
        if (!labelled) {
            std::snprintf(m.note, sizeof m.note,
                          f.nvars > 0 ? "Falsifies -n formula %d with" : "Falsifies -n formula %d",
                          number);
            for (int v = 0; v < f.nvars && v < NOTEVALS; ++v) m.note_values[v] = falsifying[v];
            labelled = true;
        }
    }
    return 1;
}
