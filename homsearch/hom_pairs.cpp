// The pair programs build the compact tables, the generator order and the
// absorbing element of every matrix once, and pair them from memory.
#include "hom_pairs.h"

#include "RM_cmdline.h"
#include "RM_output.h"
#include "RM_pack.h"

#include <memory>
#include <thread>
#include <unordered_map>

namespace {

// The key of target element c: the size of what it generates and its refined
// hash; a source's key is that of its generator, with its own size.
std::uint64_t signature_key(const HomInfo& t, int c) {
    return t.refined[c] * 31 + static_cast<std::uint64_t>(t.gen_size[c]);
}

std::uint64_t source_key(const HomInfo& s) {
    return s.refined[s.order[0]] * 31 + static_cast<std::uint64_t>(s.v.n);
}

} // namespace

void relate_file_hom(HomKind kind, const char* path, const char* label,
                     const PairOptions& options) {
    PackedFile file = read_pair_file(path);
    std::size_t count = file.start.size();
    std::vector<std::uint8_t> pool;
    std::vector<OpView> views(count);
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
            views[k] = op_view(*m, *m, one.data(), used);
            pool.insert(pool.end(), one.begin(), one.begin() + static_cast<std::ptrdiff_t>(used));
        }
        // The views point into the pool, which no longer moves.
        std::size_t offset = 0;
        for (std::size_t k = 0; k < count; ++k) {
            views[k].tables = pool.data() + offset;
            offset +=
                static_cast<std::size_t>(views[k].nun * MAXEL + views[k].nbin * MAXEL * MAXEL);
        }
        // The records are not needed any more: the views hold what the
        // searches read.
        std::vector<int>().swap(file.pool);
        std::vector<std::size_t>().swap(file.start);
    }
    int threads = thread_count(options.threads);
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t)
        helpers.emplace_back([&, t] {
            for (std::size_t k = static_cast<std::size_t>(t); k < count;
                 k += static_cast<std::size_t>(threads))
                infos[k] = hom_info(views[k]);
        });
    for (std::thread& h : helpers) h.join();
    // A simple source with total operations that one element g generates maps
    // only into a target with an absorbing element (the constant map) or one
    // of whose elements generates a copy of the source, and that element has
    // g's refined hash and generates as many elements. So such a row visits
    // only the targets that the index names for that hash; the rest are not
    // related, as a search would find.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_signature;
    std::vector<std::uint32_t> absorbing_targets;
    for (std::size_t j = 0; j < count; ++j) {
        const HomInfo& t = infos[j];
        if (t.absorbing >= 0) absorbing_targets.push_back(static_cast<std::uint32_t>(j));
        for (int c = 0; c < t.v.n; ++c) {
            std::vector<std::uint32_t>& list = by_signature[signature_key(t, c)];
            if (list.empty() || list.back() != j) list.push_back(static_cast<std::uint32_t>(j));
        }
    }
    run_pair_rows(
        count,
        [&]() -> RowFn {
            return [&](std::size_t row, std::vector<signed char>& results) {
                results.assign(count, 0);
                const HomInfo& s = infos[row];
                auto evaluate = [&](std::size_t j) {
                    int map[MAXEL];
                    for (int& e : map) e = -1;
                    results[j] = find_map(s, infos[j], kind, map) ? 1 : 0;
                };
                if (!(s.total && s.simple && s.ngen == 1) ||
                    (kind != HomKind::any && kind != HomKind::nonconstant)) {
                    for (std::size_t j = 0; j < count; ++j) evaluate(j);
                    return;
                }
                auto it = by_signature.find(source_key(s));
                if (it != by_signature.end())
                    for (std::uint32_t j : it->second) evaluate(j);
                if (kind == HomKind::any)
                    for (std::uint32_t j : absorbing_targets) results[j] = 1;
            };
        },
        label, options);
}

int pair_main(int argc, char** argv, const ProgramSpec& program, HomKind kind, const char* label) {
    CommandLine line = parse_command_line(argc, argv, program);
    relate_file_hom(kind, line.operands[0], label, pair_options(line));
    return close_output();
}
