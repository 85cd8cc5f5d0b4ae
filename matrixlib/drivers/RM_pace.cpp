// The rules that move a selection between one thread and several.
#include "drivers/internal/RM_pace.h"

#include <algorithm>

std::int64_t trimmed_mean(const std::int64_t* timings) {
    std::int64_t sorted[TIMINGS];
    for (int k = 0; k < TIMINGS; ++k) sorted[k] = std::min(timings[k], CAP_NS);
    constexpr int KEPT = TIMINGS - TIMINGS / 8;
    std::nth_element(sorted, sorted + KEPT, sorted + TIMINGS);
    std::int64_t sum = 0;
    for (int k = 0; k < KEPT; ++k) sum += sorted[k];
    return sum / KEPT;
}

SerialDecision weigh_serial_stretch(Pace& pace, const std::int64_t* timings,
                                    std::int64_t stretch_ns, std::size_t stretch,
                                    std::size_t done) {
    SerialDecision d;
    pace.predicate_ns = trimmed_mean(timings);
    pace.serial_ns = stretch_ns / static_cast<std::int64_t>(stretch);
    pace.resumed = false;
    if (pace.parallel_ns >= 0) {
        // On trial after threads that were slower: the longer wait goes to
        // the side that lost.
        pace.resumed = pace.serial_ns > pace.parallel_ns;
        if (pace.resumed)
            pace.least_weighed = std::min(2 * pace.least_weighed, LONGEST_BACKOFF);
        else
            pace.least_serial = pace.least_serial == 0
                                    ? LEAST_PARALLEL
                                    : std::min(2 * pace.least_serial, LONGEST_BACKOFF);
        pace.parallel_ns = -1;
    }
    if (pace.predicate_ns > WORTH_THREADS_NS) {
        d.to_threads = done >= pace.least_serial;
    } else {
        // Cheap matrices came between. A later costly stretch is other
        // matrices than those the threads lost on, and may go to them at
        // once.
        pace.least_serial = 0;
        d.cheap = true;
    }
    return d;
}

bool weigh_parallel_stretch(Pace& pace, std::size_t judged, std::size_t least_parallel,
                            std::int64_t recent_sum, std::int64_t recent_ns) {
    if (judged < least_parallel) return false;
    if (recent_sum < static_cast<std::int64_t>(RECENT) * NOT_WORTH_THREADS_NS) return true;
    if (judged >= pace.least_weighed && pace.serial_ns >= 0 &&
        recent_ns >= static_cast<std::int64_t>(RECENT) * pace.serial_ns) {
        pace.parallel_ns = recent_ns / static_cast<std::int64_t>(RECENT);
        return true;
    }
    return false;
}
