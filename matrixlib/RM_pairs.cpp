// The pair driver reads its file once and pairs the matrices from memory,
// which also lets it read a path that can be read only once. Outer matrices
// (rows) are evaluated on several threads; one thread prints the rows in file
// order, so the output is the single-threaded output byte for byte, and a
// relation's -1 stops it at the same line. At most a fixed window of rows is
// evaluated ahead of the printing.
#include "RM_pairs.h"

#include "RM_cmdline.h"
#include "RM_input.h"
#include "RM_output.h"
#include "RM_pack.h"
#include "RM_progress.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
bool format_row(const std::vector<signed char>& results, int outer_number, const char* label,
                std::string& text) {
    text.clear();
    for (std::size_t j = 0; j < results.size(); ++j) {
        if (results[j] == -1) return false;
        if (results[j] == 1) format_related(label, outer_number, static_cast<int>(j + 1), text);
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
    int threads = thread_count(options.threads);
    Progress progress(options.progress, rows.size() * matrices);

    if (threads == 1 || rows.size() < 2) {
        RowFn row_fn = make_row();
        std::vector<signed char> results;
        std::string text;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            row_fn(rows[r], results);
            progress.advance(matrices);
            bool go_on = format_row(results, static_cast<int>(rows[r] + 1), label, text);
            std::fwrite(text.data(), 1, text.size(), stdout);
            if (!go_on) break;
        }
        progress.finish();
        std::fflush(stdout);
        return;
    }

    // The writer sleeps until the row it prints next is done; a worker sleeps
    // only when it is a whole window of rows ahead of the writer.
    const std::size_t window = static_cast<std::size_t>(threads) * 16;
    std::vector<std::string> texts(rows.size());
    std::vector<char> stops(rows.size(), 0);
    std::vector<char> ready(rows.size(), 0);
    std::atomic<std::size_t> next{0};
    std::mutex mu;
    std::condition_variable row_done, space;
    std::size_t printed = 0;
    std::size_t awaited = 0; // the row the writer waits for
    int waiting_workers = 0;
    bool stop = false;

    auto work = [&](RowFn row_fn) {
        std::vector<signed char> mine;
        for (;;) {
            std::size_t r = next.fetch_add(1);
            if (r >= rows.size()) return;
            {
                std::unique_lock<std::mutex> lock(mu);
                if (!stop && r >= printed + window) {
                    ++waiting_workers;
                    space.wait(lock, [&] { return stop || r < printed + window; });
                    --waiting_workers;
                }
                if (stop) return;
            }
            row_fn(rows[r], mine);
            std::string text;
            bool go_on = format_row(mine, static_cast<int>(rows[r] + 1), label, text);
            std::lock_guard<std::mutex> lock(mu);
            texts[r].swap(text);
            stops[r] = go_on ? 0 : 1;
            ready[r] = 1;
            if (r == awaited) row_done.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, make_row());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string text;
        bool go_on;
        {
            std::unique_lock<std::mutex> lock(mu);
            awaited = r;
            row_done.wait(lock, [&] { return ready[r] != 0; });
            text.swap(texts[r]);
            go_on = stops[r] == 0;
        }
        progress.advance(matrices);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::lock_guard<std::mutex> lock(mu);
        printed = r + 1;
        if (!go_on) stop = true;
        if (waiting_workers > 0 || stop) space.notify_all();
        if (!go_on) break;
    }
    {
        std::lock_guard<std::mutex> lock(mu);
        stop = true;
        space.notify_all();
    }
    for (std::thread& t : pool) t.join();
    progress.finish();
    std::fflush(stdout);
}
