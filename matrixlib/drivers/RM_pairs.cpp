// The pair driver: blocks of outer matrices (rows) are evaluated by the
// workers of the ordered engine, each block's lines formatted by the worker
// that evaluated it; this thread prints the blocks in file order, so the
// output is the single-threaded output byte for byte, and a -1 stops it at
// the same line. At most a window of rows is evaluated ahead of the printing.
#include "RM_pairs.h"

#include "RM_cmdline.h"
#include "RM_ordered.h"
#include "RM_output.h"
#include "RM_progress.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

PairOptions pair_options(const CommandLine& line) {
    PairOptions o;
    o.threads = line.threads;
    o.residue = line.residue;
    o.modulus = line.modulus;
    o.progress = !line.quiet;
    return o;
}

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

// Rows per block: up to 16, fewer when that would leave threads idle or when
// a block's results (a byte per pair) would pass 4 MiB.
std::size_t block_rows(std::size_t rows, std::size_t matrices, int threads) {
    std::size_t block = rows / (4 * static_cast<std::size_t>(threads));
    block = std::min<std::size_t>(block, 16);
    block =
        std::min<std::size_t>(block, (std::size_t{1} << 22) / std::max<std::size_t>(matrices, 1));
    return std::max<std::size_t>(block, 1);
}

} // namespace

void run_pair_rows(std::size_t matrices, const std::function<BlockFn()>& make_block,
                   const char* label, const PairOptions& options) {
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < matrices; ++i)
        if (static_cast<int>((i + 1) % static_cast<std::size_t>(options.modulus)) ==
            options.residue)
            rows.push_back(i);
    int threads = rows.size() < 2 ? 1 : thread_count(options.threads);
    std::size_t block = block_rows(rows.size(), matrices, threads);
    Progress progress(options.progress, rows.size() * matrices);

    // A slot holds a block: where its rows begin in `rows` and how many, then
    // their lines and whether one of them stops.
    struct Block {
        std::size_t first = 0, count = 0;
        std::string text;
        bool go_on = true;
    };
    OrderedRun run;
    // About 16 rows a thread in flight, as many blocks as that makes (two at
    // the least, so that a worker finds the next block while this thread
    // prints).
    std::size_t per_thread = std::max<std::size_t>(2, 16 / block);
    run.window = threads > 1 ? static_cast<std::size_t>(threads) * per_thread : 1;
    run.publish = per_thread;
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
        if (std::fwrite(b.text.data(), 1, b.text.size(), stdout) != b.text.size())
            Abort_write(errno);
        return b.go_on;
    };
    run_ordered(run, threads);
    progress.finish();
    flush_output();
}
