// Everything that prints a matrix: the dispatcher over the print modes, the
// trailers that close them, the terminal display and the pair report line.
#pragma once

#include "record/RM.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// How a program prints the matrices it keeps. The numbers are those of the
// stream's documents: 0 to 3, and 4 for the full view.
enum class PrintMode : int {
    nothing = 0,
    plain = 1,  // plain-text tables
    stream = 2, // the matrix stream
    tex = 3,    // one LaTeX document
    full = 4,   // every table of every matrix, headed by its position
};

// The modes that print tables for a reader and so need every derived table.
inline bool prints_tables(PrintMode mode) {
    return mode == PrintMode::plain || mode == PrintMode::tex || mode == PrintMode::full;
}

// What a printer keeps from one matrix to the next. printmat loads the print
// counters from the matrix every time. The stream writer gathers its lines
// in `data` and writes them to `fd`.
struct Printer {
    long long negno = 0, ordno = 0, desno = 0, matno = 0, boxno = 0;
    long long plus[MAXCON] = {};
    // 1: every level is printed, as if the matrix were the only one (the
    // terminal display and the full view).
    int singlematrix = 0;
    int fd = 1;
    bool registered = false; // its buffer is emptied at exit
    std::size_t used = 0;    // bytes waiting in data
    char data[1 << 16] = {};
};

// The printer of standard output, which the drivers and the programs print
// through. It is the one printer the output module keeps itself.
extern Printer standard_output_printer;
inline Printer& standard_printer() {
    return standard_output_printer;
}

// Prints the matrix in the print mode, numbered and climbing by the written
// counters (print_counter 0) or the read counters (1). The stream header or
// LaTeX preamble goes before the first written matrix. An unknown mode or
// print_counter stops the program through Abort. Without a printer, the
// standard printer prints.
int printmat(Printer& p, Matrix& m, PrintMode mode, int print_counter, FILE* stream);

// Most matrices of a stream bring a new entry of the deepest level only, and
// the stream mode writes nothing else for them: that entry alone, without
// the print counters loaded or the climb. False, with nothing written, for
// any other matrix (the first of the stream among them).
bool uu_print_deepest(Printer& p, Matrix& m, int print_counter);

// printmat through the standard printer. The stream mode's short way is
// taken here, inline, since it is most of what a pass-through does.
inline int printmat(Matrix& m, PrintMode mode, int print_counter, FILE* stream) {
    if (mode == PrintMode::stream && uu_print_deepest(standard_output_printer, m, print_counter))
        return 0;
    return printmat(standard_output_printer, m, mode, print_counter, stream);
}

// Writes the closing lines of a print mode: to standard output, and in the
// stream mode to the printer's descriptor.
void write_trailer(Printer& p, const Matrix& m, PrintMode mode);
void write_trailer(const Matrix& m, PrintMode mode);

// What ends the output of a run that stopped at a fault of its input, so
// that whatever reads it next sees that it is incomplete. The stream mode
// writes no end marks: every reader after it fails with "input ends before
// the level is closed". The plain-text and LaTeX modes say FAULTY_INPUT
// after the matrices.
inline constexpr const char* FAULTY_INPUT =
    " The input is faulty: the matrices above are those read before the fault.";
void write_fault_trailer(const Matrix& m, PrintMode mode);

// Matrices that a program makes instead of reading them (renumbered,
// generated) are written from the highest level at which each differs from
// the one written before it, with written counters that follow what was
// written, so that the output is a valid stream. `m` carries the matrix and
// its totwritten; after the call it holds the matrix written before (the
// stream keeps this one to compare the next with), to be filled again.
struct ProducedStream {
    std::unique_ptr<Matrix> last;
};
void write_produced(ProducedStream& stream, std::unique_ptr<Matrix>& m, PrintMode mode);

// The bytes that the stream mode writes for a matrix that follows one of its
// size and differs from it from `level` down (a level below the size): an
// end mark closing each level below `level`, then the entries from `level`
// down. They are formatted in `scratch` and appended to `out`, so threads
// may make them at once, each with a printer of its own.
void append_stream_entries(Printer& scratch, const Matrix& m, int level,
                           std::vector<std::uint8_t>& out);
// Writes such bytes to the standard printer, in turn with what it prints.
void write_stream_bytes(const std::uint8_t* bytes, std::size_t length);

// Standard output's faults end the program through Abort_write: one already
// met by a write (check_output), one met in flushing it (flush_output), or in
// closing it at the end of the program (close_output, which returns the exit
// status 0 otherwise). flush_printer empties another printer's buffer.
void check_output();
void flush_output();
void flush_printer(Printer& p);
int close_output();

// The closing summary of -v on standard error: "PROGRAM: R read, K kept,
// S s", the seconds since `start`.
void write_summary(const char* program, long long read, long long kept,
                   std::chrono::steady_clock::time_point start);

// "matrix" for one, else "matrices".
const char* matrices_word(long long count);
// The counts of -c by size on standard output: "N elements: K matrices" for
// one size, "Total: K matrices" for the run.
void print_size_count(int n, long long count);
void print_total_count(long long count);

// Shows the matrix on the terminal, every level, numbered by the read
// counters, with the prompt after it.
void displaymat(Matrix& m, const char* prompt);

// A text as LaTeX: characters that LaTeX would read as commands become
// symbols or escapes.
void texstring(const char* s);

// The pair report line, and the same line appended to a string.
void print_related(const Matrix& outer, const Matrix& inner, const char* label);
void format_related(const char* label, unsigned long long outer, unsigned long long inner,
                    std::string& out);
