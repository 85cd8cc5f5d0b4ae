// The selection driver: read a stream, ask a predicate about every matrix,
// print the accepted ones in a print mode, close the output with the mode's
// trailer.
#pragma once

#include "record/RM.h"
#include "reader/RM_input.h"
#include "record/RM_levels.h"
#include "output/RM_output.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

// Called by the selection driver once the header is read, before the first
// matrix (not for an empty stream without a header).
using HeaderHook = void (*)(const Matrix& header);

// How many matrices a run read and kept.
struct SelectTotals {
    long long read = 0;
    long long written = 0;
};

// Reads a matrix stream from standard input, asks the predicate about every
// matrix and prints the accepted ones in the print mode, then the mode's trailer.
void selectmats(Predicate predicate, int mode);

// The same loop over an input that is already open; a malformed stream ends
// through Abort after the trailer.
void select_from(Input& in, Predicate predicate, int mode, HeaderHook hook = nullptr,
                 SelectTotals* totals = nullptr);
// One matrix just read into m: counted, asked, and printed when accepted;
// false when the predicate stops the run. With `predicate_ns`, the time the
// predicate took is added to it. Inline: both drivers' loops run it for
// every matrix.
inline bool select_one(Matrix& m, Predicate predicate, int mode,
                       std::int64_t* predicate_ns = nullptr) {
    ++m.totread;
    clear_label(m);
    int verdict;
    if (predicate_ns == nullptr) {
        verdict = predicate(m);
    } else {
        auto t0 = std::chrono::steady_clock::now();
        verdict = predicate(m);
        *predicate_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - t0)
                             .count();
    }
    if (verdict == -1) return false;
    if (verdict == 1) {
        ++m.totwritten;
        increment_ok(m);
        printmat(m, mode, 0, stdout);
    }
    return true;
}

// The loop alone: a fault is left in `in` for the caller.
void select_loop(Input& in, Predicate predicate, int mode, HeaderHook hook = nullptr,
                 SelectTotals* totals = nullptr);

// The same driver on `threads` threads (1: selectmats itself), for predicates
// that read nothing but their matrix; the output is the same byte for byte.
// `fusion` says which fusions the predicate reads; print modes 1 and 3 read
// every one.
SelectTotals selectmats_threads(Predicate predicate, int mode, int threads,
                                HeaderHook hook = nullptr, FusionUse fusion = FusionUse::always);
void select_parallel(Input& in, Predicate predicate, int mode, int threads,
                     HeaderHook hook = nullptr, SelectTotals* totals = nullptr);
// Its loop alone: a fault is left in `in`; returns true when the predicate
// stopped the run. With measure_first (what select_parallel does) the
// matrices go through the single-threaded loop until their cost says that
// threads pay; without it the threads take every matrix.
bool select_parallel_loop(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook,
                          bool measure_first, SelectTotals* totals = nullptr);

// A selection whose verdict depends on the matrices before it (isosel: is
// this matrix's class new?). `judge` reads nothing but its matrix and leaves
// what it finds in `found`; it runs on any thread and carries the cost.
// `decide` takes the matrices in stream order on one thread, each with what
// judge found in it, gives the verdict (1, 0 or -1) and may label the matrix.
// `print`, when set, writes an accepted matrix in place of increment_ok and
// printmat (and keeps its own written counters).
struct StagedPredicate {
    std::function<void(Matrix& m, std::vector<std::uint8_t>& found)> judge;
    std::function<int(Matrix& m, const std::vector<std::uint8_t>& found)> decide;
    std::function<void(Matrix& m, const std::vector<std::uint8_t>& found, int mode)> print;
};
// The driver for it, on one thread or, where judge costs more than a
// hand-over, on `threads`, with the same output; the trailer of the mode
// follows (none in mode 0). Returns true when decide stopped the run; a
// fault is left in `in`.
bool select_staged(Input& in, const StagedPredicate& staged, int mode, int threads);

struct ProgramSpec;
// The whole of a selection program whose command line is the print mode, -j,
// -x, -c and -v: the options, then the driver on standard input with the
// predicate, or with its inverse for -x. Returns the exit status.
int selection_main(int argc, char** argv, const ProgramSpec& program, Predicate predicate,
                   FusionUse fusion = FusionUse::always);
struct CommandLine;
// The run's selection: with -c (line.count) only the number kept is written,
// and with -v the totals and the time go to standard error at the end.
// Returns the exit status.
int run_selection(const CommandLine& line, const ProgramSpec& program, Predicate predicate,
                  HeaderHook hook, FusionUse fusion);
