// The pair programs build the compact tables, the generator order and the
// absorbing element of every matrix once, and pair them from memory.
#include "RM_pack.h"
#include "hom_search.h"
#include "irreducible.h"

#include <array>
#include <memory>

void relate_file_hom(HomKind kind, const char* path, const char* label,
                     const PairOptions& options) {
    PackedFile file = read_pair_file(path);
    std::size_t count = file.start.size();
    std::vector<std::uint8_t> pool(count * MAXTABLES);
    std::vector<HomView> views(count);
    std::vector<HomInfo> infos(count);
    {
        std::unique_ptr<Matrix> m = mat_initial();
        unpack_header(file, *m);
        std::size_t at = 0;
        std::vector<char> simple_algebra(count);
        for (std::size_t k = 0; k < count; ++k) {
            unpack_matrix(file, k, *m);
            std::size_t used = 0;
            views[k] = hom_view(*m, *m, pool.data() + at, used);
            simple_algebra[k] = simple(*m);
            at += used;
        }
        pool.resize(at);
        // The views point into the pool, which no longer moves.
        std::size_t offset = 0;
        for (std::size_t k = 0; k < count; ++k) {
            views[k].tables = pool.data() + offset;
            offset +=
                static_cast<std::size_t>(views[k].nun * MAXEL + views[k].nbin * MAXEL * MAXEL);
            infos[k] = hom_info(views[k], simple_algebra[k] != 0);
        }
    }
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
