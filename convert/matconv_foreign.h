// Algebras read from another tool's format (UACalc's XML, the interpretations
// of the LADR model finders), turned into the suite's matrices by the names
// and arities of their operations and relations, and written as one stream.
#pragma once

#include "output/RM_output.h"
#include "record/RM.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One operation or relation: its values row by row (a relation's are 0 or 1).
struct ForeignTable {
    std::string name;
    int arity = 0;
    std::vector<int> values;
};

struct ForeignAlgebra {
    int size = 0;
    std::vector<ForeignTable> operations, relations;
    // The order and the designated set where the format carries them beside
    // the operations (a UACalc description written by matconv --to ua).
    bool has_order = false, has_designated = false;
    // The seven flags of the stream's header, where the writer carried them
    // ("stream header flags F0 ... F6"); else they follow from the operations.
    bool has_flags = false;
    int flags[NFLAGS] = {};
    // Connectives the writer renamed ("connective 2 (&) is written as
    // con2"): the written name, then the stream's.
    std::vector<std::pair<std::string, std::string>> renamed;
    int ord[MAXEL][MAXEL] = {};
    int des[MAXEL] = {};
};

// The matrices made so far: the header is that of the first algebra, and
// every other must have the same operations.
struct AlgebraStream {
    ProducedStream out;
    std::unique_ptr<Matrix> header = mat_initial();
    std::unique_ptr<Matrix> next = mat_initial();
    bool have_header = false;
    long long count = 0;
};

// Adds one algebra to the stream; returns what is wrong with it (empty when
// it was written). The operations: "aro" (the implication, which every
// matrix needs), "neg" and "box" (unary), and any other of arity 0, 1 or 2
// as a connective of that name; "fus", "meet" and "join" are derived by the
// suite and not read. The order is the relation "le" (or the carried one, or
// else follows from meet or join); the designated set is the relation "des"
// (or the carried one).
std::string add_algebra(AlgebraStream& stream, const ForeignAlgebra& a);

// Ends the stream written so far with its end marks (an empty stream when no
// algebra was written).
void end_algebras(AlgebraStream& stream);

// What a writer carried in a description or comment: the flags after
// "stream header flags", and every "connective N (NAME) is written as SYMBOL".
void carried_header(const std::string& text, ForeignAlgebra& a);

// Ends the program through Abort: "INPUT: line N: what". The stream written
// so far is left without its end marks.
[[noreturn]] void foreign_fault(AlgebraStream& stream, long line, const std::string& what);
// Ends the program through Abort when the input held no algebra at all:
// "no algebra in INPUT (WHAT was looked for)". Nothing is written.
[[noreturn]] void no_algebra(const char* looked_for);

// The algebra as a matrix in m: its header and every table. With `header`,
// the algebra must have that header's operations. What is wrong with it, or
// empty. Nothing is written.
std::string foreign_matrix(const ForeignAlgebra& a, Matrix& m, const Matrix* header = nullptr);
