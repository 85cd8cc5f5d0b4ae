// The pair driver. The workers of the ordered engine evaluate blocks of outer
// matrices (rows), and each worker formats the lines of the block it
// evaluated. This thread prints the blocks in file order. So the output is
// the single-threaded output byte for byte, and a -1 stops it at the same
// line. At most a window of rows is evaluated ahead of the printing.
#include "drivers/RM_pairs.h"

#include "drivers/internal/RM_progress.h"
#include "output/RM_output.h"
#include "parallel/RM_cores.h"
#include "parallel/RM_ordered.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The lines of one row, formatted by the thread that evaluated it, added to
// text; false when the row holds a stop.
bool format_row(const std::vector<signed char>& results, std::size_t outer_number,
                const char* label, std::string& text) {
    for (std::size_t j = 0; j < results.size(); ++j) {
        if (results[j] == -1) return false;
        if (results[j] == 1) format_related(label, outer_number, j + 1, text);
    }
    return true;
}

// Rows per block, and blocks in flight.
// - At most 2^24 pairs are in flight: a byte of result each, and the lines of
//   the related ones.
// - There are two rows per thread at the least, so that a worker finds the
//   next block while this thread prints.
// - A block holds up to 16 rows, fewer when that would leave threads idle.
struct Blocks {
    std::size_t rows = 1, window = 1;
};

Blocks blocks(std::size_t rows, std::size_t matrices, int threads) {
    const auto t = static_cast<std::size_t>(threads);
    std::size_t flight = (std::size_t{1} << 24) / std::max<std::size_t>(matrices, 1);
    flight = std::clamp(flight, 2 * t, 16 * t);
    Blocks b;
    b.rows = std::min({std::size_t{16}, t > 1 ? flight / (2 * t) : flight, rows / (4 * t)});
    b.rows = std::max<std::size_t>(b.rows, 1);
    b.window = t > 1 ? std::max(2 * t, flight / b.rows) : 1;
    return b;
}

// Lines held until 64 KB are together, half a second has passed since the
// last write, or (on a terminal) at once, and then written whole with
// write(2), so that the output never ends inside a line that was found.
struct WholeLines {
    using Clock = std::chrono::steady_clock;
    std::string held;
    Clock::time_point written = Clock::now();
    bool at_once = false;

    void add(const std::string& lines) {
        held += lines;
        if (held.empty()) return;
        const Clock::time_point now = Clock::now();
        if (at_once || held.size() >= (1u << 16) || now - written >= std::chrono::milliseconds(500))
            write_all();
    }

    void write_all() {
        std::size_t done = 0;
        while (done < held.size()) {
            ssize_t n = write(1, held.data() + done, held.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Abort_write(n < 0 ? errno : EIO);
            done += static_cast<std::size_t>(n);
        }
        held.clear();
        written = Clock::now();
    }
};

} // namespace

void run_pair_rows(std::size_t matrices, const std::function<BlockFn()>& make_block,
                   const char* label, const PairOptions& options) {
    // The lines go out in whole lines only, 64 KB at a time for throughput;
    // but what is found reaches the reader within half a second (a pipe into
    // head, a user watching a file), and at once on a terminal.
    WholeLines out;
    out.at_once = isatty(1) != 0;
    long long pairs = 0;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < matrices; ++i)
        if (static_cast<int>((i + 1) % static_cast<std::size_t>(options.modulus)) ==
            options.residue)
            rows.push_back(i);
    int threads = rows.size() < 2 ? 1 : thread_count(options.threads);
    Blocks shape = blocks(rows.size(), matrices, threads);
    std::size_t block = shape.rows;
    Progress progress(options.progress, rows.size() * matrices);

    // A slot holds a block: where its rows begin in `rows` and how many, then
    // their lines and whether one of them stops.
    struct Block {
        std::size_t first = 0, count = 0;
        std::string text;
        bool go_on = true;
    };
    OrderedRun run;
    run.window = shape.window;
    run.publish = std::max<std::size_t>(1, shape.window / static_cast<std::size_t>(threads));
    std::vector<Block> slots(run.window);
    std::vector<BlockFn> block_fns;
    for (int t = 0; t < threads; ++t) block_fns.push_back(make_block());
    std::vector<std::vector<std::vector<signed char>>> results(
        static_cast<std::size_t>(threads), std::vector<std::vector<signed char>>(block));
    run.produce = [&](std::size_t k, std::size_t s) {
        if (k * block >= rows.size()) return false;
        slots[s].first = k * block;
        slots[s].count = std::min(block, rows.size() - k * block);
        return true;
    };
    run.work = [&](int worker, std::size_t s) {
        Block& b = slots[s];
        std::vector<std::vector<signed char>>& mine = results[static_cast<std::size_t>(worker)];
        block_fns[static_cast<std::size_t>(worker)](rows.data() + b.first, b.count, mine.data());
        b.text.clear();
        b.go_on = true;
        for (std::size_t r = 0; r < b.count && b.go_on; ++r)
            b.go_on = format_row(mine[r], rows[b.first + r] + 1, label, b.text);
    };
    run.consume = [&](std::size_t, std::size_t s) {
        Block& b = slots[s];
        progress.advance(b.count * matrices);
        pairs += std::count(b.text.begin(), b.text.end(), '\n');
        out.add(b.text);
        return b.go_on;
    };
    run_ordered(run, threads);
    progress.finish();
    if (options.end_mark) out.add("# complete: " + std::to_string(pairs) + " pairs\n");
    out.write_all();
    flush_output();
}
