// Matrices in and out of the formats the field's other tools use.
#pragma once

#include "reader/RM_input.h"
#include "record/RM.h"

#include <cstdio>
#include <string>
#include <vector>

// Text for XML and HTML: valid UTF-8 as it is, the markup characters as
// entities; a control character, a byte that is not UTF-8 and the backslash
// as \xHH and \\, so that distinct names stay distinct.
std::string xml_text(const std::string& text);

// UACalc's XML algebra format: a list of algebras, one per matrix.
void ua_begin(FILE* out);
// False when an operation the suite uses was left out for a missing value.
bool ua_matrix(const Matrix& m, FILE* out);
void ua_end(FILE* out);

// JSON Lines: one object per matrix with every table and the derived ones.
void json_matrix(const Matrix& m, FILE* out);

// What a page is made of besides its stream: the pair file and the label
// file (or none), the input's name for the title (or none), how many
// matrices it holds at most, and the positions its cards are named by (by
// default their places in the stream read).
struct HtmlPage {
    const char* pair_file = nullptr;
    const char* label_file = nullptr;
    const char* name = nullptr;
    long long limit = 10000;
    const std::vector<long long>* positions = nullptr;
};

// One self-contained HTML page of the stream `in` holds: a card per matrix
// (position, size, Hasse diagram, facts, the label of the label file and
// the homomorphisms of the pair file when they are given) with its tables,
// and filters. Matrices after the first `limit` are left out, and the page
// and standard error say so. The caller closes `in`.
void stream_to_html(Input& in, const HtmlPage& page, FILE* out);

// The matrix's Hasse diagram as an SVG document of its own, drawn as on the
// page; false, with nothing written, when the order is no partial order.
bool hasse_svg_alone(const Matrix& m, FILE* out);

// What keeps the matrix's order from being a partial order ("not
// reflexive", "not antisymmetric", "not transitive"), or null. A stream may
// hold such a relation; it has no Hasse diagram.
const char* order_fault(const Matrix& m);

// A Graphviz Hasse diagram per matrix; for a relation that is no partial
// order, every pair of it, and a label that says so.
void dot_matrix(const Matrix& m, FILE* out);

// JSON Lines (as json_matrix writes them; derived tables may be absent) into a
// matrix stream on standard output. Stops through Abort on bad input, naming
// the line, after closing the stream written so far.
void stream_from_json(FILE* in);
