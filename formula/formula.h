// Formulas of the matrices' language, compiled once per stream into a list of
// nodes that evaluates an assignment without allocating, and their validity.
#pragma once

#include "record/RM.h"

#include <cstdint>
#include <string>
#include <vector>

enum class NodeOp : std::uint8_t { var, con0, neg, box, con1, aro, fus, meet, join, con2 };

struct Node {
    NodeOp op;
    std::uint8_t con = 0; // connective index for con0, con1, con2
    std::uint8_t var = 0; // variable index for var
    int a = -1, b = -1;   // argument nodes
    int level = -1;       // the highest variable the node depends on, -1 for none
};

// What the conclusion must do in every assignment: be designated (a
// formula), equal the left side (an equation s = t), or lie above it in the
// order (an inequality s <= t).
enum class Claim : std::uint8_t { designated, equal, below };

// A formula, or a rule A1, ..., An / B, as given on the command line. B may
// be an equation or an inequality.
struct Formula {
    std::string text;
    bool must_fail = false;       // given with -n (or "not " in a file)
    std::vector<Node> nodes;      // sorted by level, each after its arguments
    std::vector<int> level_start; // first node of each level, for re-evaluation
    std::vector<int> premises;    // root nodes of the premises; empty for a formula
    int conclusion = -1;
    Claim claim = Claim::designated;
    int left = -1; // the left side of an equation or inequality
    int nvars = 0;
    bool uses_fus = false, uses_meet = false, uses_join = false;
};

// What gives each operation that a header may lack, for the message of a
// formula that needs it: by default the stream's flags ("has_neg, which the
// stream does not have"); a program that makes its matrices names its own
// options.
struct OperationSources {
    const char* negation = "has_neg, which the stream does not have";
    const char* necessity = "has_box, which the stream does not have";
    const char* fusion = "has_fus, which the stream does not have";
    const char* lattice = "has_lat, which the stream does not have";
    // How a program names a connective it makes ("give it with -C"); else
    // the message lists the stream's.
    const char* connective = nullptr;
};

// Compiles the text against the stream's header. Returns an empty string, or
// a message with the column (from 1) of the fault.
std::string compile_formula(const std::string& text, const Matrix& header, Formula& f,
                            const OperationSources& sources = {});

// The syntax of the text alone, before a header is known: any operation may
// be there, and a name that is no variable may be a connective of the
// stream. Returns an empty string or the message, as compile_formula.
std::string check_formula_syntax(const std::string& text);

// Compiles the text with the operations of every flag and no connective: a
// formula of variables and the operators alone. Returns the message, or "".
std::string compile_plain_formula(const std::string& text);

// 1 when every assignment designates the formula (for a rule: designates the
// conclusion wherever it designates every premise). When it fails and
// `falsifying` is not null, the first falsifying assignment (variables in
// order of first appearance, the last one changing fastest) is stored there.
int valid_in(const Formula& f, const Matrix& m, int* falsifying);

// 1 when every operation the formula uses is defined everywhere in m.
int defined_in(const Formula& f, const Matrix& m);
