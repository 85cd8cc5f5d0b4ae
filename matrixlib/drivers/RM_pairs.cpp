// The pair driver: outer matrices (rows) are evaluated by the workers of the
// ordered engine, each row's lines formatted by the worker that evaluated
// it; this thread prints the rows in file order, so the output is the
// single-threaded output byte for byte, and a -1 stops it at the same line.
// At most a window of rows is evaluated ahead of the printing.
#include "RM_pairs.h"

#include "RM_cmdline.h"
#include "RM_ordered.h"
#include "RM_output.h"
#include "RM_progress.h"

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

// The lines of one row, formatted by the thread that evaluated it; false
// when the row holds a stop.
bool format_row(const std::vector<signed char>& results, std::size_t outer_number,
                const char* label, std::string& text) {
    text.clear();
    for (std::size_t j = 0; j < results.size(); ++j) {
        if (results[j] == -1) return false;
        if (results[j] == 1) format_related(label, outer_number, j + 1, text);
    }
    return true;
}

} // namespace

void run_pair_rows(std::size_t matrices, const std::function<RowFn()>& make_row, const char* label,
                   const PairOptions& options) {
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < matrices; ++i)
        if (static_cast<int>((i + 1) % static_cast<std::size_t>(options.modulus)) ==
            options.residue)
            rows.push_back(i);
    int threads = rows.size() < 2 ? 1 : thread_count(options.threads);
    Progress progress(options.progress, rows.size() * matrices);

    // A slot holds a row: its number, then its lines and whether it stops.
    struct Row {
        std::size_t outer = 0;
        std::string text;
        bool go_on = true;
    };
    OrderedRun run;
    run.window = threads > 1 ? static_cast<std::size_t>(threads) * 16 : 1;
    run.publish = 16;
    std::vector<Row> slots(run.window);
    std::vector<RowFn> row_fns;
    for (int t = 0; t < threads; ++t) row_fns.push_back(make_row());
    std::vector<std::vector<signed char>> results(static_cast<std::size_t>(threads));
    run.produce = [&](std::size_t k, std::size_t s) {
        if (k >= rows.size()) return false;
        slots[s].outer = rows[k];
        return true;
    };
    run.work = [&](int worker, std::size_t s) {
        Row& row = slots[s];
        std::vector<signed char>& mine = results[static_cast<std::size_t>(worker)];
        row_fns[static_cast<std::size_t>(worker)](row.outer, mine);
        row.go_on = format_row(mine, row.outer + 1, label, row.text);
    };
    run.consume = [&](std::size_t, std::size_t s) {
        Row& row = slots[s];
        progress.advance(matrices);
        if (std::fwrite(row.text.data(), 1, row.text.size(), stdout) != row.text.size())
            Abort_write(errno);
        return row.go_on;
    };
    run_ordered(run, threads);
    progress.finish();
    flush_output();
}
