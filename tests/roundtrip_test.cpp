// Properties over many generated streams: the reader delivers the generator's
// leaves, and the writer's output reads back as exactly the accepted matrices.
#include "drivers/RM_select.h"
#include "drivers/internal/RM_phases.h"
#include "drivers/internal/RM_select_serial.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM_increment.h"
#include "record/RM_levels.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::vector<int> leaf_values(const GenMatrix& g, const GenHeader& h, int level) {
    // level: 0 neg, 1 ord, 2 des, 3 aro, 4 box, 5+i connective i
    switch (level) {
    case 0:
        return g.neg;
    case 1:
        return g.ord;
    case 2:
        return g.des;
    case 3:
        return g.aro;
    case 4:
        return g.box;
    default:
        (void)h;
        return g.con[static_cast<std::size_t>(level - 5)];
    }
}

std::vector<int> matrix_values(const Matrix& m, int level) {
    int n = m.siz + 1;
    std::vector<int> v;
    auto row = [&](const int* r) { v.insert(v.end(), r, r + n); };
    auto table = [&](const int(*t)[MAXEL]) {
        for (int i = 0; i < n; ++i) row(t[i]);
    };
    switch (level) {
    case 0:
        row(m.neg);
        break;
    case 1:
        table(m.ord);
        break;
    case 2:
        row(m.des);
        break;
    case 3:
        table(m.aro);
        break;
    case 4:
        row(m.box);
        break;
    default: {
        int c = level - 5;
        if (m.conarity[c] == 0) v.push_back(m.connull[c]);
        if (m.conarity[c] == 1) row(m.conmon[c]);
        if (m.conarity[c] == 2) table(m.condy[c]);
    }
    }
    return v;
}

GenOptions options_for(std::uint64_t seed) {
    GenOptions o;
    o.seed = seed;
    o.max_matrices = 150;
    o.size_entries = 3;
    o.max_entries = 3;
    o.empty_level = 0.15;
    o.order = seed % 3 == 0   ? OrderKind::any
              : seed % 3 == 1 ? OrderKind::poset
                              : OrderKind::lattice;
    o.wide_values = seed % 3 == 0;
    o.messy_spacing = seed % 2 == 0;
    return o;
}

TEST(RoundTrip, ReaderDeliversTheGeneratedLeaves) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::vector<GenMatrix> leaves;
        GenHeader h;
        std::string s = generate_stream(options_for(seed), &leaves, &h);
        std::vector<Matrix> ms = read_all(s);
        ASSERT_EQ(ms.size(), leaves.size()) << "seed " << seed;
        for (std::size_t k = 0; k < ms.size(); ++k) {
            const Matrix& m = ms[k];
            ASSERT_EQ(m.siz, leaves[k].siz);
            ASSERT_EQ(read_counters(m), leaves[k].counters) << "seed " << seed << " matrix " << k;
            for (int level = 0; level < 5 + m.ncon; ++level) {
                if ((level == 0 && !has_neg(m)) || (level == 4 && !has_box(m))) continue;
                ASSERT_EQ(matrix_values(m, level), leaf_values(leaves[k], h, level))
                    << "seed " << seed << " matrix " << k << " level " << level;
            }
        }
    }
}

std::uint64_t choice_seed = 0;
int random_choice(Matrix& m) {
    std::uint64_t z = (choice_seed + static_cast<std::uint64_t>(m.totread)) * 0x9e3779b97f4a7c15ULL;
    z ^= z >> 29;
    return (z >> 7) % 3 != 0 ? 1 : 0;
}

std::vector<long long> written_counters(const Matrix& m) {
    std::vector<long long> c;
    if (has_neg(m)) c.push_back(m.negno_out);
    c.push_back(m.ordno_out);
    c.push_back(m.desno_out);
    c.push_back(m.matno_out);
    if (has_box(m)) c.push_back(m.boxno_out);
    for (int i = 0; i < m.ncon; ++i) c.push_back(m.plusno_out[i]);
    return c;
}

TEST(RoundTrip, OutputReadsBackAsTheAcceptedMatrices) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::string s = generate_stream(options_for(seed), nullptr);
        choice_seed = seed;
        // The driver's steps by hand, to keep the written counters of each
        // accepted matrix; the driver itself must write the same bytes.
        std::vector<Matrix> accepted;
        std::vector<std::vector<long long>> counters;
        std::string out = capture_stdout([&] {
            Input in;
            input_from_string(in, s);
            auto m = mat_initial();
            read_header(in, *m);
            for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m)) {
                ++m->totread;
                if (random_choice(*m) != 1) continue;
                ++m->totwritten;
                increment_ok(*m);
                accepted.push_back(*m);
                counters.push_back(written_counters(*m));
                printmat(*m, PrintMode::stream, 0, stdout);
            }
            write_trailer(*m, PrintMode::stream);
            input_close(in);
        });
        ASSERT_EQ(out, select_string(s, random_choice, 2)) << "seed " << seed;
        std::vector<Matrix> back = read_all(out);
        ASSERT_EQ(back.size(), accepted.size()) << "seed " << seed;
        for (std::size_t k = 0; k < back.size(); ++k) {
            ASSERT_TRUE(same_tables(back[k], accepted[k])) << "seed " << seed << " matrix " << k;
            ASSERT_EQ(read_counters(back[k]), counters[k]) << "seed " << seed << " matrix " << k;
        }
    }
}

TEST(RoundTrip, EverythingAcceptedGivesTheInputMatricesUnchanged) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Without empty levels every entry read is also written, so the
        // counters agree as well as the tables.
        GenOptions o = options_for(seed);
        bool no_empty_levels = seed % 4 == 1;
        if (no_empty_levels) o.empty_level = 0;
        std::string s = generate_stream(o, nullptr);
        std::vector<Matrix> in = read_all(s);
        std::vector<Matrix> back = read_all(select_string(s, True, 2));
        ASSERT_EQ(back.size(), in.size()) << "seed " << seed;
        for (std::size_t k = 0; k < in.size(); ++k) {
            ASSERT_TRUE(same_tables(back[k], in[k])) << "seed " << seed << " matrix " << k;
            if (no_empty_levels) {
                ASSERT_EQ(read_counters(back[k]), read_counters(in[k]));
            }
        }
    }
}

// The writer takes a row of up to four values, or a table of two elements,
// as one word when every value has one digit: rows of 2 to 4 elements with
// two- and three-digit designated values come out as they went in.
TEST(RoundTrip, SmallEntriesWithWideValuesAreWrittenAsRead) {
    const std::string stream = " 1 0 0 0 0 0 0\n 0\n"
                               " 1\n 1 0\n 1 1 0 1\n"
                               " 0 12\n 1 1 1 1\n 1 0 0 1\n -1\n"
                               " 0 9\n 1 1 1 1\n -1\n"
                               " 10 100\n 0 1 1 0\n -1\n -1\n -1\n -1\n"
                               " 2\n 2 1 0\n 1 1 1 0 1 1 0 0 1\n 0 0 10\n 0 1 2 1 1 2 2 2 2\n"
                               " -1\n -1\n -1\n -1\n"
                               " 3\n 3 2 1 0\n 1 1 1 1 0 1 1 1 0 0 1 1 0 0 0 1\n 0 0 12 1\n"
                               " 0 1 2 3 0 0 0 0 0 0 0 0 0 0 0 0\n"
                               " -1 -1 -1 -1 -1\n";
    EXPECT_EQ(select_string(stream, True, 2), stream);
}

} // namespace

namespace {

int stop_late(Matrix& m) {
    if (m.totread == 120) return -1;
    return random_choice(m);
}

// The output of a run, and whether it ended in a fault of the stream and
// whether the predicate stopped it, of the single-threaded loop or the
// parallel one (with or without the measured serial start).
struct RunResult {
    std::string out;
    bool failed = false;
    bool stopped = false;
};

// A long stream of matrices of 2 to max_siz + 1 elements for the parallel
// driver's tests: many entries under each size, so that runs of matrices
// share their upper levels.
std::string long_stream(std::uint64_t seed, int max_siz, long matrices, int size_entries,
                        int max_entries = 4) {
    GenOptions o;
    o.seed = seed;
    o.min_siz = 1;
    o.max_siz = max_siz;
    o.max_matrices = matrices;
    o.size_entries = size_entries;
    o.max_entries = max_entries;
    return generate_stream(o, nullptr);
}

RunResult serial_run(const std::string& stream, Predicate predicate, int mode) {
    RunResult r;
    r.out = capture_stdout([&] {
        Input in;
        input_from_string(in, stream);
        select_loop(in, predicate, static_cast<PrintMode>(mode));
        r.failed = in.failed;
        input_close(in);
    });
    return r;
}

RunResult parallel_run(const std::string& stream, Predicate predicate, int mode, int threads,
                       bool measure_first) {
    RunResult r;
    r.out = capture_stdout([&] {
        Input in;
        input_from_string(in, stream);
        r.stopped = select_parallel_loop(in, predicate, static_cast<PrintMode>(mode), threads,
                                         nullptr, measure_first);
        r.failed = in.failed;
        input_close(in);
    });
    return r;
}

TEST(ParallelSelection, OutputIsTheSingleThreadedOutput) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::string s = generate_stream(options_for(seed), nullptr);
        choice_seed = seed;
        for (int mode : {1, 2, 3}) {
            std::string one = select_string(s, random_choice, mode);
            ASSERT_EQ(parallel_run(s, random_choice, mode, 4, false).out, one)
                << "seed " << seed << " mode " << mode;
            ASSERT_EQ(parallel_run(s, stop_late, mode, 3, false).out,
                      select_string(s, stop_late, mode))
                << "seed " << seed << " mode " << mode;
        }
    }
}

// Work well above a hand-over between threads, for the predicates below.
// A predicate's cost: the clock, read until `us` microseconds have passed.
void spend_microseconds(int us) {
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// A predicate that costs well above a hand-over (about 20 microseconds) from
// matrix 300 on, and little before: the measured start judges the first
// matrices itself and hands the rest to the threads.
int slow_from_300(Matrix& m) {
    if (m.totread >= 300) {
        spend_microseconds(20);
    }
    return random_choice(m);
}

int slow_stop_at_900(Matrix& m) {
    if (m.totread == 900) return -1;
    return slow_from_300(m);
}

TEST(ParallelSelection, TheMeasuredStartHandsOverInTheMiddle) {
    std::string s = long_stream(9, 3, 2500, 40);
    ASSERT_GE(count_matrices(s), 1000u);
    choice_seed = 9;
    // A stream cut in the middle of a matrix near its end, so that the fault
    // comes after the hand-over.
    std::string cut = s.substr(0, s.size() - 40);
    for (int mode : {1, 2, 3}) {
        for (const std::string* stream : {&s, &cut}) {
            RunResult one = serial_run(*stream, slow_from_300, mode);
            for (bool measure : {true, false}) {
                RunResult many = parallel_run(*stream, slow_from_300, mode, 4, measure);
                ASSERT_EQ(many.out, one.out) << "mode " << mode << " measure " << measure;
                EXPECT_EQ(many.failed, one.failed);
                EXPECT_FALSE(many.stopped);
            }
        }
        EXPECT_TRUE(serial_run(cut, slow_from_300, mode).failed);
        RunResult one = serial_run(s, slow_stop_at_900, mode);
        RunResult many = parallel_run(s, slow_stop_at_900, mode, 4, true);
        ASSERT_EQ(many.out, one.out) << "mode " << mode;
        EXPECT_TRUE(many.stopped);
        EXPECT_FALSE(many.failed);
    }
}

// Slow (20 microseconds) from matrix 300 to 6000 and from 9000 to 11000,
// cheap elsewhere; records which thread judged each matrix.
std::thread::id main_thread;
std::vector<char> judged_on_main(20000, 0);
int slow_in_two_stretches(Matrix& m) {
    auto k = static_cast<std::size_t>(m.totread);
    if (k < judged_on_main.size())
        judged_on_main[k] = std::this_thread::get_id() == main_thread ? 1 : 0;
    if ((k >= 300 && k < 6000) || (k >= 9000 && k < 11000)) {
        spend_microseconds(20);
    }
    return random_choice(m);
}

int slow_in_two_stretches_stop(Matrix& m) {
    if (m.totread == 10500) return -1;
    return slow_in_two_stretches(m);
}

TEST(ParallelSelection, TheMeasuredRunGoesBackToOneThreadAndOutAgain) {
    std::string s = long_stream(17, 2, 16000, 200);
    ASSERT_GE(count_matrices(s), 12000u);
    main_thread = std::this_thread::get_id();
    choice_seed = 17;
    for (int mode : {2, 3}) {
        RunResult one = serial_run(s, slow_in_two_stretches, mode);
        std::fill(judged_on_main.begin(), judged_on_main.end(), 0);
        RunResult many = parallel_run(s, slow_in_two_stretches, mode, 4, true);
        ASSERT_EQ(many.out, one.out) << "mode " << mode;
        EXPECT_FALSE(many.stopped);
        // The cheap stretch after the first slow one went back to this thread,
        // and the second slow one out to the workers again.
        auto on_main = [](std::size_t from, std::size_t to) {
            return std::count(judged_on_main.begin() + static_cast<long>(from),
                              judged_on_main.begin() + static_cast<long>(to), 1);
        };
        EXPECT_EQ(on_main(2000, 4000), 0) << "mode " << mode;
        EXPECT_GT(on_main(8000, 9000), 900) << "mode " << mode;
        EXPECT_LT(on_main(10000, 11000), 100) << "mode " << mode;
        RunResult stop_one = serial_run(s, slow_in_two_stretches_stop, mode);
        RunResult stop_many = parallel_run(s, slow_in_two_stretches_stop, mode, 4, true);
        ASSERT_EQ(stop_many.out, stop_one.out) << "mode " << mode;
        EXPECT_TRUE(stop_many.stopped);
    }
}

// Matrices of 8 to 16 elements, which the driver reads through a feed once
// it has seen them (at its first decision): a cheap predicate on one thread
// and a costly one on the threads, some streams cut short inside a matrix,
// give the single-threaded output and the same fault.
int costly_choice(Matrix& m) {
    spend_microseconds(3);
    return random_choice(m);
}

TEST(ParallelSelection, LargeMatricesThroughAFeedGiveTheSingleThreadedOutput) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 7;
        o.max_siz = 15;
        o.max_matrices = 1500;
        o.size_entries = 4;
        o.max_entries = 8;
        o.messy_spacing = seed % 2 == 0;
        std::string s = generate_stream(o, nullptr);
        if (seed % 3 == 0) s.resize(s.size() * 3 / 4);
        ASSERT_GT(count_matrices(s), 600u) << "seed " << seed;
        choice_seed = seed;
        for (Predicate p : {random_choice, costly_choice}) {
            for (int mode : {2, 3}) {
                RunResult one = serial_run(s, p, mode);
                RunResult many = parallel_run(s, p, mode, 4, true);
                ASSERT_EQ(many.out, one.out) << "seed " << seed << " mode " << mode;
                EXPECT_EQ(many.failed, one.failed) << "seed " << seed;
            }
        }
    }
}

// Costly enough for the threads on this thread (5 microseconds), but on the
// workers six times as costly and one at a time, as on a machine whose
// other cores are busy: the threads are slower than one thread.
std::mutex one_at_a_time;
int slower_on_the_workers(Matrix& m) {
    auto k = static_cast<std::size_t>(m.totread);
    const bool on_main = std::this_thread::get_id() == main_thread;
    if (k < judged_on_main.size()) judged_on_main[k] = on_main ? 1 : 0;
    if (on_main) {
        spend_microseconds(5);
    } else {
        std::lock_guard<std::mutex> lock(one_at_a_time);
        spend_microseconds(30);
    }
    return random_choice(m);
}

TEST(ParallelSelection, ThreadsThatAreSlowerThanOneThreadGiveTheRunBack) {
    std::string s = long_stream(17, 2, 16000, 200);
    ASSERT_GE(count_matrices(s), 12000u);
    main_thread = std::this_thread::get_id();
    choice_seed = 23;
    RunResult one = serial_run(s, slower_on_the_workers, 2);
    std::fill(judged_on_main.begin(), judged_on_main.end(), 0);
    RunResult many = parallel_run(s, slower_on_the_workers, 2, 4, true);
    ASSERT_EQ(many.out, one.out);
    // Measured on cost alone the threads would keep all but the first 512
    // matrices; measured by the pipeline's pace, one thread takes a trial
    // stretch and then a stretch as long as the threads', and more after.
    const auto on_main = std::count(judged_on_main.begin(), judged_on_main.begin() + 12000, 1);
    EXPECT_GT(on_main, 3000);
}

// About 3 microseconds a matrix: enough for the threads, little enough that
// a worker takes a run of some sixteen matrices at once, each after the
// first packed with the levels it brought only. Some matrices get a label
// (modes 1 and 3 print it): a note, values, both, the longest note and
// every value, which the threads hand back with the verdict.
int costly_in_runs(Matrix& m) {
    auto k = static_cast<std::size_t>(m.totread);
    if (k < judged_on_main.size())
        judged_on_main[k] = std::this_thread::get_id() == main_thread ? 1 : 0;
    spend_microseconds(3);
    switch (k % 7) {
    case 1:
        std::snprintf(m.note, sizeof m.note, "Note of %zu", k);
        break;
    case 2:
        for (int v = 0; v < static_cast<int>(k % 4); ++v) m.note_values[v] = v + 1;
        break;
    case 3:
        std::snprintf(m.note, sizeof m.note, "Both:");
        m.note_values[0] = static_cast<int>(k);
        break;
    case 4:
        std::memset(m.note, 'x', sizeof m.note - 1);
        m.note[sizeof m.note - 1] = 0;
        for (int& v : m.note_values) v = 9;
        break;
    default:
        break;
    }
    return random_choice(m);
}

int costly_in_runs_stop(Matrix& m) {
    if (m.totread == 2500) return -1;
    return costly_in_runs(m);
}

TEST(ParallelSelection, RunsOfMatricesGiveTheSingleThreadedOutput) {
    main_thread = std::this_thread::get_id();
    for (std::uint64_t seed : {31, 32, 33}) {
        std::string s = long_stream(seed, 5, 6000, 200);
        ASSERT_GE(count_matrices(s), 3000u);
        choice_seed = seed;
        for (int mode : {1, 2, 3}) {
            RunResult one = serial_run(s, costly_in_runs, mode);
            std::fill(judged_on_main.begin(), judged_on_main.end(), 1);
            RunResult many = parallel_run(s, costly_in_runs, mode, 4, true);
            ASSERT_EQ(many.out, one.out) << "seed " << seed << " mode " << mode;
            EXPECT_FALSE(many.stopped);
            // The threads judged most of the stream.
            EXPECT_LT(std::count(judged_on_main.begin() + 1000, judged_on_main.begin() + 3000, 1),
                      100)
                << "seed " << seed << " mode " << mode;
            RunResult stop_one = serial_run(s, costly_in_runs_stop, mode);
            RunResult stop_many = parallel_run(s, costly_in_runs_stop, mode, 3, true);
            ASSERT_EQ(stop_many.out, stop_one.out) << "seed " << seed << " mode " << mode;
            EXPECT_TRUE(stop_many.stopped);
        }
    }
}

// A staged selection: the judge (slow: 20 microseconds, so that the threads
// take over) finds the implication table; the decision, in stream order,
// keeps a matrix whose table is new, labels a repeat with the position of
// the first, and stops at a given matrix. On one thread and on four, with
// the driver's printing and with a printer of the program's own, the output
// must be the same.
std::string staged_run(const std::string& stream, int mode, int threads, bool own_print,
                       long long stop_at) {
    return capture_stdout([&] {
        Input in;
        input_from_string(in, stream);
        std::vector<std::vector<std::uint8_t>> seen;
        std::vector<long long> first;
        StagedPredicate staged;
        staged.judge = [](Matrix& m, std::vector<std::uint8_t>& found) {
            found.clear();
            for (int x = 0; x <= m.siz; ++x)
                for (int y = 0; y <= m.siz; ++y)
                    found.push_back(static_cast<std::uint8_t>(m.aro[x][y]));
            spend_microseconds(20);
        };
        staged.decide = [&](Matrix& m, const std::vector<std::uint8_t>& found) {
            if (m.totread == stop_at) return -1;
            auto at = std::find(seen.begin(), seen.end(), found);
            if (at == seen.end()) {
                seen.push_back(found);
                first.push_back(m.totread);
                return 1;
            }
            if (m.totread % 3 != 0) return 0;
            std::snprintf(m.note, sizeof m.note, "Repeats matrix %lld",
                          first[static_cast<std::size_t>(at - seen.begin())]);
            return 1;
        };
        if (own_print)
            staged.print = [](Matrix& m, const std::vector<std::uint8_t>& found,
                              PrintMode print_mode) {
                std::printf("own %lld %zu\n", m.totread, found.size());
                increment_ok(m);
                printmat(m, print_mode, 0, stdout);
            };
        select_staged(in, staged, static_cast<PrintMode>(mode), threads);
        input_close(in);
    });
}

TEST(ParallelSelection, AStagedSelectionDecidesInStreamOrderOnEveryNumberOfThreads) {
    std::string s = long_stream(23, 1, 3000, 30, 6);
    ASSERT_GE(count_matrices(s), 2000u);
    for (int mode : {1, 2, 3})
        for (bool own : {false, true})
            for (long long stop : {-1LL, 1800LL}) {
                std::string one = staged_run(s, mode, 1, own, stop);
                std::string many = staged_run(s, mode, 4, own, stop);
                auto differ = std::mismatch(one.begin(), one.end(), many.begin(), many.end());
                ASSERT_TRUE(one == many)
                    << "mode " << mode << " own " << own << " stop " << stop << ": from byte "
                    << (differ.first - one.begin()) << " on, "
                    << one.substr(static_cast<std::size_t>(differ.first - one.begin()), 80)
                    << " against "
                    << many.substr(static_cast<std::size_t>(differ.second - many.begin()), 80);
                if (mode == 1 && !own && stop < 0) {
                    ASSERT_NE(one.find("Repeats matrix"), std::string::npos);
                }
            }
}

} // namespace
