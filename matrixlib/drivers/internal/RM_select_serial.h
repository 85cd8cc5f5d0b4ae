// The selection driver on one thread: one matrix at a time, read, asked,
// counted and printed when accepted.
#pragma once

#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM.h"
#include "record/RM_increment.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

// One matrix just read into m: counted, asked, and printed when accepted.
// False when the predicate stops the run. With `predicate_ns`, the time the
// predicate took is added to it. Inline: both drivers' loops run it for
// every matrix.
inline bool select_one(Matrix& m, Predicate predicate, PrintMode mode,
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

// The same for a staged predicate: judged, then decided, on this thread.
bool select_one_staged(Matrix& m, const StagedPredicate& staged, PrintMode mode,
                       std::vector<std::uint8_t>& found, std::int64_t* judge_ns);

// The loop over a stream that is already open, then the mode's trailer. A
// fault is left in `in` for the caller.
void select_loop(Input& in, Predicate predicate, PrintMode mode, HeaderHook hook = nullptr,
                 SelectTotals* totals = nullptr);
// The same loop; a malformed stream then ends through Abort after the
// trailer.
void select_from(Input& in, Predicate predicate, PrintMode mode, HeaderHook hook = nullptr,
                 SelectTotals* totals = nullptr);
// The loop of a staged predicate on one thread; true when decide stopped the
// run.
bool select_staged_loop(Input& in, const StagedPredicate& staged, PrintMode mode);
