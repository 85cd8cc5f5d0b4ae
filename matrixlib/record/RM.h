// The matrix record, the predicate that accepts every matrix, and the one
// fatal exit that every program of the suite shares.
#pragma once

#include <memory>
#include <string>

constexpr int MAXEL = 16;   // elements of a matrix
constexpr int MAXCON = 32;  // extra connectives
constexpr int NAMELEN = 16; // a connective name and its terminating zero
constexpr int NOTELEN = 256;
constexpr int NOTEVALS = 10;

// The seven flags of a stream header, by what each says. Flags 1 to 3 are
// carried and compared, never read.
enum HeaderFlag : int {
    FLAG_NEG = 0, // a negation level
    FLAG_1 = 1,
    FLAG_2 = 2,
    FLAG_3 = 3,
    FLAG_FUS = 4, // the fusion is one of the operations
    FLAG_LAT = 5, // the order is a lattice: join and meet are operations
    FLAG_BOX = 6, // a necessity level
};
constexpr int NFLAGS = 7;

struct Matrix {
    int siz;
    int neg[MAXEL];
    int ord[MAXEL][MAXEL];
    int des[MAXEL];
    int t_elem;
    int join[MAXEL][MAXEL];
    int meet[MAXEL][MAXEL];
    int aro[MAXEL][MAXEL];
    int fus[MAXEL][MAXEL];
    int box[MAXEL];
    int conarity[MAXCON];
    int connull[MAXCON];
    int conmon[MAXCON][MAXEL];
    int condy[MAXCON][MAXEL][MAXEL];
    // Positions and totals are 64-bit: a stream may hold more than 2^31
    // matrices, and a level as many entries under one parent.
    long long negno_in, negno_out;
    long long ordno_in, ordno_out;
    long long desno_in, desno_out;
    long long matno_in, matno_out;
    long long boxno_in, boxno_out;
    long long plusno_in[MAXCON];
    long long plusno_out[MAXCON];
    int fus_ok;
    int t_ok;
    int ncon;
    long long totread;
    long long totwritten;
    int flags[NFLAGS];
    int note_values[NOTEVALS];
    char note[NOTELEN];
    char conname[MAXCON][NAMELEN];
};

inline bool has_neg(const Matrix& m) {
    return m.flags[FLAG_NEG] != 0;
}
inline bool has_fus(const Matrix& m) {
    return m.flags[FLAG_FUS] != 0;
}
inline bool has_lat(const Matrix& m) {
    return m.flags[FLAG_LAT] != 0;
}
inline bool has_box(const Matrix& m) {
    return m.flags[FLAG_BOX] != 0;
}
// Sets a flag of the header to 1 or 0.
inline void set_flag(Matrix& m, HeaderFlag flag, bool on) {
    m.flags[flag] = on ? 1 : 0;
}

// True when v may index the element tables of m. Derived tables mark a missing
// bound with siz+1 or -1, which must never be used as an index.
inline bool is_element(const Matrix& m, int v) {
    return v >= 0 && v <= m.siz;
}

using Predicate = int (*)(Matrix&);
using Relation = int (*)(Matrix&, Matrix&);

// A zeroed record, owned by the caller.
std::unique_ptr<Matrix> mat_initial();

// Empties note and sets every note value to -1, as the drivers do before each
// call of a predicate or relation.
void clear_label(Matrix& m);

int True(Matrix& m);

// Writes the banner and the message (formatted with the value unless it is -1)
// to standard error and exits with status 1. The message is always a constant of
// the program; text from outside goes through Abort_text.
[[noreturn]] void Abort(const char* message, int value);

// As Abort, with a message that is written exactly as given.
[[noreturn]] void Abort_text(const char* text);

// As Abort for a failed write of standard output: "write error: REASON", and
// the program ends at once, without flushing what it still holds.
[[noreturn]] void Abort_write(int error);

// The name that every message of Abort begins with; set by the command line.
void set_program_name(const char* name);

// What standard input holds, as messages name it: "standard input", or the
// INFILE the command line put in its place.
void set_input_name(const char* name);
const char* input_name();

// Text from outside (a path, a token, a name) as it may be shown: bytes that
// are not printable ASCII become '?', so it cannot steer a terminal or a file
// format.
std::string printable(const std::string& text);
