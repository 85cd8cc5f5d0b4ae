// When the selection moves between one thread and several: what the phases
// measure, and the rules that read those measures.
//
// A run goes in phases. A serial phase sends matrices through the
// single-threaded driver and times the predicate on every eighth matrix
// (every 1024th once it has long been cheap). Handing a matrix to another
// thread costs the reading thread its packing and the printing thread its
// unpacking: some hundreds of nanoseconds, whatever the predicate. The
// reading and the printing stay on one thread each. So threads pay only when
// the predicate alone costs well above that. (A predicate of 1.4
// microseconds on chains of 16 elements, as costly as their reading, ran
// slower on threads.)
//
// - When 64 new timings come to over 2 microseconds a matrix (see
//   trimmed_mean), a parallel phase takes over from the next matrix.
// - The parallel phase times every predicate on the workers. When the last
//   1024 come to under half that, the matrices in the window are finished
//   and a serial phase takes over again. So a stream whose matrices change
//   in cost runs the cheaper way in each part.
// - The phases weigh the whole pipeline too, by the clock at their checks
//   (once in 512 matrices on one thread, once in 256 on the threads). The
//   threads may take as long a matrix as the serial phase's last stretch, as
//   on a machine whose cores are busy or too few. Then a serial phase takes
//   over on trial. Its first stretch is timed against the threads' last,
//   since the load and the matrices may have changed.
// - When one thread is slower after all, the threads take over again at
//   once, and weigh their pace again only after twice as many matrices as
//   before. When one thread is faster, the threads come back only after a
//   serial stretch twice as long as the last. Either way the share of a run
//   that goes the slower way is bounded.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::int64_t WORTH_THREADS_NS = 2000;
constexpr std::int64_t NOT_WORTH_THREADS_NS = WORTH_THREADS_NS / 2;
constexpr int TIMINGS = 64;
// A parallel phase lasts at least LEAST_PARALLEL matrices, so that starting
// the threads is paid off. It then looks every CHECK_EVERY matrices at the
// last RECENT. A phase that ends costs a serial phase of some hundreds of
// matrices before threads can come back. So it ends only on a long cheap
// run, not on a short run of small matrices in a stream of large ones.
constexpr std::size_t LEAST_PARALLEL = 4096, CHECK_EVERY = 256, RECENT = 1024;
constexpr std::size_t CHECKS = RECENT / CHECK_EVERY;
// A timing counts at most CAP_NS.
constexpr std::int64_t CAP_NS = 20000;
constexpr std::size_t LONGEST_BACKOFF = std::size_t{1} << 24;

// The serial phase times one matrix in `stride`. A stream that has shown a
// cheap predicate for CHEAP_DECISIONS decisions in a row is timed only one
// matrix in RARE_STRIDE, so a long serial run pays next to nothing for the
// choice.
constexpr std::uint32_t STRIDE = 8, RARE_STRIDE = 1024;
constexpr int CHEAP_DECISIONS = 16;

// The mean of TIMINGS timings, each counted at most CAP_NS, without the
// highest eighth. A timing stretched by the scheduler or by a page fault
// (milliseconds, where a predicate takes microseconds) decides nothing. A
// stream of uneven costs is still weighed by what most of its matrices cost
// in all, as the threads would share it.
std::int64_t trimmed_mean(const std::int64_t* timings);

// What the phases learn of the run and hand on to each other.
struct Pace {
    std::int64_t predicate_ns = 50000; // the predicate's cost
    // The time a matrix of the serial phase's last stretch; -1 until one is
    // measured.
    std::int64_t serial_ns = -1;
    // The time a matrix of the last RECENT of a parallel phase that ended for
    // being slower than serial_ns. The serial phase after it weighs its own
    // against it. -1 when there is none to weigh.
    std::int64_t parallel_ns = -1;
    // The matrices a serial phase runs before the threads may take over, and
    // a parallel phase before it weighs its pace. A trial that goes a side's
    // way doubles the other side's wait.
    std::size_t least_serial = 0;
    std::size_t least_weighed = LEAST_PARALLEL;
    bool resumed = false; // the threads resume after a trial that went their way
    // Threads that tokenise the text once the matrices are large: one, which
    // runs the feed's engine on its own thread. One keeps up with the reading
    // thread; more cost their start and their wake-ups (seedsel on 10,000
    // chains of 16 elements: one thread 1.0 of -j 1, two 1.1).
    int feed_threads = 0;
};

// The serial phase's decision after TIMINGS timings, in a stretch of
// `stretch` matrices that took `stretch_ns`, `done` matrices into the phase.
// It updates the pace. `to_threads`: the threads take over from the next
// matrix. `cheap`: the predicate was cheap this time.
struct SerialDecision {
    bool to_threads = false;
    bool cheap = false;
};
SerialDecision weigh_serial_stretch(Pace& pace, const std::int64_t* timings,
                                    std::int64_t stretch_ns, std::size_t stretch, std::size_t done);

// The parallel phase's decision at a check, `judged` matrices into the phase
// (which must last `least_parallel`): true when a serial phase takes over.
// `recent_sum` is the sum of the last RECENT predicate timings, and
// `recent_ns` the time those matrices took on the clock.
bool weigh_parallel_stretch(Pace& pace, std::size_t judged, std::size_t least_parallel,
                            std::int64_t recent_sum, std::int64_t recent_ns);
