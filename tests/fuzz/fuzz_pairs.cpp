// libFuzzer target: the relations on the matrices of a stream decoded from the
// input, every ordered pair of the first four, against each other and against
// the brute force over every map for small ones; a map a search returns must
// commute with every operation. The compact store of the pair programs must
// answer as the searches on the records do.
#include "algebra/hom_search.h"
#include "algebra/hom_store.h"
#include "brute_force.h"
#include "fuzz_input.h"
#include "hom_literal.h"
#include "propagation.h"
#include "reader/RM_input.h"
#include "relations.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in;
    int fd = open_fuzz_input(in, data, size);
    std::unique_ptr<Matrix> m = mat_initial();
    read_header(in, *m);
    std::vector<Matrix> ms;
    for (int more = in.failed ? 0 : newsiz(in, *m); more == 1 && ms.size() < 4;
         more = newcase(in, *m))
        ms.push_back(*m);
    input_close(in);
    if (fd >= 0) close(fd);
    HomStore store;
    std::vector<std::uint8_t> bytes(3 * MAXTABLES);
    for (const Matrix& one : ms) {
        std::size_t used;
        store_append(store, op_view(one, one, bytes.data(), used));
    }
    store_close(store);
    for (std::size_t j = 0; j < ms.size(); ++j) store_facts(store, j, bytes.data());
    for (std::size_t i = 0; i < ms.size(); ++i)
        for (std::size_t j = 0; j < ms.size(); ++j) {
            Matrix& s = ms[i];
            Matrix& t = ms[j];
            int results[4] = {homo(s, t), nt_homo(s, t), epimorphic_image(s, t), embedding(s, t)};
            HomInfo source, target;
            store_source(store, i, bytes.data(), source);
            for (HomKind kind : {HomKind::any, HomKind::nonconstant}) {
                store_target(store, j, target);
                MapStart start = map_start(source, target, kind);
                store_tables(store, j, bytes.data() + MAXTABLES, target.v);
                int map[MAXEL];
                bool found = (start.constant || start.images != 0) &&
                             map_from(source, target, kind, start, map);
                if (found != (results[kind == HomKind::any ? 0 : 1] == 1)) std::abort();
            }
            int map[MAXEL];
            for (int& e : map) e = -1;
            if (homomorphism(s, t, map) && !is_homomorphism(s, t, map)) std::abort();
            bool small = s.siz <= 3 && t.siz <= 3;
            // The literal search finds some map wherever a homomorphism exists.
            if (small && results[0] && !literal::homo(s, t)) std::abort();
            if (small) {
                MapsThatExist e = every_map(s, t);
                bool exists[4] = {e.any, e.nonconstant, e.onto && s.siz >= t.siz,
                                  e.injective && s.siz <= t.siz};
                for (int k = 0; k < 4; ++k)
                    if (results[k] != (exists[k] ? 1 : 0)) std::abort();
            }
            int partial[MAXEL];
            for (int x = 0; x < MAXEL; ++x)
                partial[x] = x <= s.siz && (x & 1) ? x % (t.siz + 1) : -1;
            propagated(s, t, partial);
        }
    return 0;
}
