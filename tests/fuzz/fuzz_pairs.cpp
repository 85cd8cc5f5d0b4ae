// libFuzzer target: the relations on the matrices of a stream decoded from the
// input, every ordered pair of the first four, against each other and against
// the brute force over every map for small ones; a map a search returns must
// commute with every operation.
#include "RM_input.h"
#include "hmi.h"
#include "hom_literal.h"
#include "hom_search.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool exists_map(const Matrix& source, const Matrix& target, int kind) {
    static std::uint8_t sbuf[MAXTABLES], tbuf[MAXTABLES];
    std::size_t used;
    HomView s = hom_view(source, source, sbuf, used);
    HomView t = hom_view(target, source, tbuf, used);
    int n = s.n, m = t.n;
    int g[MAXEL] = {};
    for (;;) {
        if (commutes(s, t, g)) {
            unsigned hit = 0;
            for (int x = 0; x < n; ++x) hit |= 1u << g[x];
            int distinct = __builtin_popcount(hit);
            if (kind == 0 || (kind == 1 && distinct > 1) || (kind == 2 && distinct == m) ||
                (kind == 3 && distinct == n))
                return true;
        }
        int x = 0;
        while (x < n && ++g[x] == m) g[x++] = 0;
        if (x == n) return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in;
    input_from_string(in, std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<Matrix> m = mat_initial();
    read_header(in, *m);
    std::vector<Matrix> ms;
    for (int more = in.failed ? 0 : newsiz(in, *m); more == 1 && ms.size() < 4;
         more = newcase(in, *m))
        ms.push_back(*m);
    input_close(in);
    for (Matrix& s : ms)
        for (Matrix& t : ms) {
            int results[4] = {homo(s, t), nt_homo(s, t), epimorphic_image(s, t), embedding(s, t)};
            int map[MAXEL];
            for (int& e : map) e = -1;
            if (homomorphism(s, t, map) && !is_homomorphism(s, t, map)) std::abort();
            bool small = s.siz <= 3 && t.siz <= 3;
            // The literal search finds some map wherever a homomorphism exists.
            if (small && results[0] && !literal::homo(s, t)) std::abort();
            if (small)
                for (int k = 0; k < 4; ++k) {
                    bool size_ok = k == 2 ? s.siz >= t.siz : k == 3 ? s.siz <= t.siz : true;
                    if (results[k] != (size_ok && exists_map(s, t, k) ? 1 : 0)) std::abort();
                }
            int partial[MAXEL];
            for (int x = 0; x < MAXEL; ++x)
                partial[x] = x <= s.siz && (x & 1) ? x % (t.siz + 1) : -1;
            propagated(s, t, partial);
        }
    return 0;
}
