// The pair programs build the compact tables, the generator order and the
// absorbing element of every matrix once, and pair them from memory.
#include "RM_cmdline.h"
#include "RM_pack.h"
#include "hom_search.h"
#include "irreducible.h"

#include <array>
#include <memory>
#include <thread>

void relate_file_hom(HomKind kind, const char* path, const char* label,
                     const PairOptions& options) {
    PackedFile file = read_pair_file(path);
    std::size_t count = file.start.size();
    std::vector<std::uint8_t> pool;
    std::vector<HomView> views(count);
    std::vector<HomInfo> infos(count);
    // The tables of every matrix in the pool, then what the searches need to
    // know of each, on every core: for many matrices this takes a while.
    {
        std::unique_ptr<Matrix> m = mat_initial();
        unpack_header(file, *m);
        std::vector<std::uint8_t> one(MAXTABLES);
        for (std::size_t k = 0; k < count; ++k) {
            unpack_matrix(file, k, *m);
            std::size_t used = 0;
            views[k] = hom_view(*m, *m, one.data(), used);
            pool.insert(pool.end(), one.begin(), one.begin() + static_cast<std::ptrdiff_t>(used));
        }
        // The views point into the pool, which no longer moves.
        std::size_t offset = 0;
        for (std::size_t k = 0; k < count; ++k) {
            views[k].tables = pool.data() + offset;
            offset +=
                static_cast<std::size_t>(views[k].nun * MAXEL + views[k].nbin * MAXEL * MAXEL);
        }
    }
    int threads = thread_count(options.threads);
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t)
        helpers.emplace_back([&, t] {
            std::unique_ptr<Matrix> m = mat_initial();
            unpack_header(file, *m);
            for (std::size_t k = static_cast<std::size_t>(t); k < count;
                 k += static_cast<std::size_t>(threads)) {
                unpack_matrix(file, k, *m);
                infos[k] = hom_info(views[k], simple(*m));
            }
        });
    for (std::thread& h : helpers) h.join();
    run_pair_rows(
        count,
        [&]() -> RowFn {
            return [&](std::size_t row, std::vector<signed char>& results) {
                results.assign(count, 0);
                for (std::size_t j = 0; j < count; ++j) {
                    int map[MAXEL];
                    for (int& e : map) e = -1;
                    results[j] = find_map(infos[row], infos[j], kind, map) ? 1 : 0;
                }
            };
        },
        label, options);
}
