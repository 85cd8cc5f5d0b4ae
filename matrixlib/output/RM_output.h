// Everything that prints a matrix: the dispatcher over the print modes, the
// trailers that close them, the terminal display and the pair report line.
#pragma once

#include "record/RM.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

// 1 while the terminal display prints a matrix: every level is printed, as if
// it were the only matrix. Module state, as the print counters are.
extern int singlematrix;

// Prints the matrix in the print mode (0 nothing, 1 plain-text tables, 2 the
// matrix stream, 3 LaTeX), numbered and climbing by the written counters
// (print_counter 0) or the read counters (1); the stream header or LaTeX
// preamble goes before the first written matrix. An unknown mode or
// print_counter stops the program through Abort.
int printmat(Matrix& m, int mode, int print_counter, FILE* stream);

// Writes the closing lines of a print mode to standard output.
void write_trailer(const Matrix& m, int mode);

// Matrices that a program makes instead of reading them (renumbered,
// generated) are written from the highest level at which each differs from
// the one written before it, with written counters that follow what was
// written, so that the output is a valid stream. `m` carries the matrix and
// its totwritten; after the call it holds the matrix written before (the
// stream keeps this one to compare the next with), to be filled again.
struct ProducedStream {
    std::unique_ptr<Matrix> last;
};
void write_produced(ProducedStream& stream, std::unique_ptr<Matrix>& m, int mode);

// Standard output's faults end the program through Abort_write: one already
// met by a write (check_output), one met in flushing it (flush_output), or in
// closing it at the end of the program (close_output, which returns the exit
// status 0 otherwise).
void check_output();
void flush_output();
int close_output();

// The closing summary of -v on standard error: "PROGRAM: R read, K kept,
// S s", the seconds since `start`.
void write_summary(const char* program, long long read, long long kept,
                   std::chrono::steady_clock::time_point start);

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
