// iso_bench FILE [LITERAL-COUNT]: canonical forms per second
//   (a) on every matrix of FILE, and by trying every linear extension of the
//       order on the first LITERAL-COUNT of them (default 2000), both
//       compared on the keys they give: two matrices get equal keys from one
//       exactly when they do from the other;
//   (b) on 16-element algebras with rich automorphism groups under random
//       relabellings: the Boolean algebra, the Lukasiewicz chain, and the
//       products 4 x 4, 2 x 8 and 2 x 2 x 4 of Lukasiewicz chains;
// and, where nauty is installed, the same through nauty's canonical
// labelling of a coloured digraph (iso_nauty.cpp), with its classes compared.
// Prints one line per workload: forms per second, microseconds per form.
#include "algebra/canonical.h"
#include "reader/RM_input.h"
#ifdef WITH_NAUTY
#include "iso_nauty.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

bool key_less(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// The least renumbered key over every numbering that is a linear extension
// of the order: a canonical form straight from its definition.
std::vector<std::uint8_t> by_every_linear_extension(const IsoTables& t) {
    std::vector<std::uint8_t> best, key;
    std::uint8_t number[MAXEL];
    std::uint8_t at[MAXEL];
    std::uint32_t placed = 0;
    auto extend = [&](auto& self, int k) -> void {
        if (k == t.n) {
            for (int i = 0; i < t.n; ++i) number[at[i]] = static_cast<std::uint8_t>(i);
            renumbered_key(t, number, key);
            if (best.empty() || key_less(key, best)) best = key;
            return;
        }
        for (int x = 0; x < t.n; ++x) {
            if (placed >> x & 1u) continue;
            // Every other element below x is placed already.
            bool ready = true;
            for (int y = 0; y < t.n && ready; ++y)
                ready = y == x || (t.above[y] >> x & 1u) == 0 || (placed >> y & 1u) != 0;
            if (!ready) continue;
            at[k] = static_cast<std::uint8_t>(x);
            placed |= 1u << x;
            self(self, k + 1);
            placed &= ~(1u << x);
        }
    };
    extend(extend, 0);
    return best;
}

// A 16-element product of Lukasiewicz chains of the given lengths (their
// product is 16): order and implication componentwise, negation a -> 0,
// the top designated.
Matrix lukasiewicz_product(const std::vector<int>& lengths) {
    Matrix m{};
    m.siz = 15;
    m.flags[0] = 1;
    m.flags[5] = 1;
    auto digits = [&](int x, int* d) {
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            d[k] = x % lengths[k];
            x /= lengths[k];
        }
    };
    auto number = [&](const int* d) {
        int x = 0;
        for (std::size_t k = lengths.size(); k-- > 0;) x = x * lengths[k] + d[k];
        return x;
    };
    for (int x = 0; x < 16; ++x) {
        int a[4], b[4], c[4];
        digits(x, a);
        for (std::size_t k = 0; k < lengths.size(); ++k) c[k] = lengths[k] - 1 - a[k];
        m.neg[x] = number(c);
        m.des[x] = x == 15;
        for (int y = 0; y < 16; ++y) {
            digits(y, b);
            bool below = true;
            for (std::size_t k = 0; k < lengths.size(); ++k) {
                below = below && a[k] <= b[k];
                c[k] = std::min(lengths[k] - 1, lengths[k] - 1 - a[k] + b[k]);
            }
            m.ord[x][y] = below ? 1 : 0;
            m.aro[x][y] = number(c);
        }
    }
    return m;
}

Matrix boolean16() {
    Matrix m{};
    m.siz = 15;
    m.flags[0] = 1;
    m.flags[5] = 1;
    for (int x = 0; x < 16; ++x) {
        m.neg[x] = 15 ^ x;
        m.des[x] = x == 15;
        for (int y = 0; y < 16; ++y) {
            m.ord[x][y] = (x & ~y) == 0;
            m.aro[x][y] = (15 ^ x) | y;
        }
    }
    return m;
}

// Forms per second of one way of taking them, over the tables again and
// again for half a second.
template <typename Form> double rate_of(const std::vector<IsoTables>& tables, Form&& form) {
    auto t0 = Clock::now();
    std::size_t done = 0;
    std::uint8_t sink = 0;
    do {
        for (const IsoTables& t : tables) sink = static_cast<std::uint8_t>(sink + form(t));
        done += tables.size();
    } while (seconds_since(t0) < 0.5);
    if (sink == 255) std::puts("");
    return static_cast<double>(done) / seconds_since(t0);
}

double rate(const std::vector<IsoTables>& tables) {
    return rate_of(tables, [](const IsoTables& t) { return canonical_form(t).number[0]; });
}

#ifdef WITH_NAUTY
double nauty_rate(const std::vector<IsoTables>& tables) {
    return rate_of(tables, [](const IsoTables& t) {
        std::uint8_t number[MAXEL];
        nauty_canonical(t, number);
        return number[0];
    });
}
#endif

void report(const char* what, double per_second) {
    std::printf("%-52s %12.0f forms/s %9.2f us\n", what, per_second, 1e6 / per_second);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: iso_bench FILE [LITERAL-COUNT]\n", stderr);
        return 2;
    }
    const std::size_t literal = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2000;
    Input in;
    if (!input_open(in, argv[1])) {
        std::perror(argv[1]);
        return 2;
    }
    in.fusion = FusionUse::never;
    auto m = mat_initial();
    read_header(in, *m);
    // The stream in batches of a thousand matrices, each batch's forms
    // timed: the tables of a million matrices would not fit in memory. The
    // first LITERAL-COUNT are kept for the literal forms.
    constexpr std::size_t BATCH = 1000;
    std::vector<IsoTables> batch, head;
    double spent = 0;
    std::size_t formed = 0;
    std::uint8_t sink = 0;
    auto form_batch = [&] {
        auto t = Clock::now();
        for (const IsoTables& x : batch)
            sink = static_cast<std::uint8_t>(sink + canonical_form(x).number[0]);
        spent += seconds_since(t);
        formed += batch.size();
        batch.clear();
    };
    for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m)) {
        batch.push_back(iso_tables(*m));
        if (head.size() < literal) head.push_back(batch.back());
        if (batch.size() == BATCH) form_batch();
    }
    form_batch();
    abort_if_failed(in);
    input_close(in);
    if (sink == 255) std::puts("");
    report("(a) the stream", static_cast<double>(formed) / spent);

    // The literal form on the first matrices, timed, and the classes both
    // make of them compared.
    auto t0 = Clock::now();
    std::vector<std::vector<std::uint8_t>> literal_keys;
    for (const IsoTables& t : head) literal_keys.push_back(by_every_linear_extension(t));
    const double literal_seconds = seconds_since(t0);
    // An order table that is no partial order has no linear extension: such
    // matrices (found at once) are left out of the rate and the comparison.
    std::size_t without = 0;
    for (const auto& k : literal_keys) without += k.empty();
    double literal_rate = static_cast<double>(head.size() - without) / literal_seconds;
    report("(a) the stream, every linear extension", literal_rate);
    std::map<std::string, std::size_t> ours_first, literal_first;
    std::size_t disagree = 0;
    for (std::size_t k = 0; k < head.size(); ++k) {
        if (literal_keys[k].empty()) continue;
        CanonicalForm f = canonical_form(head[k]);
        std::vector<std::uint8_t> key;
        renumbered_key(head[k], f.number, key);
        std::size_t a = ours_first.emplace(std::string(key.begin(), key.end()), k).first->second;
        std::size_t b =
            literal_first.emplace(std::string(literal_keys[k].begin(), literal_keys[k].end()), k)
                .first->second;
        if (a != b) ++disagree;
    }
    std::printf("classes among the first %zu with a partial order: %zu, disagreements %zu\n",
                head.size() - without, ours_first.size(), disagree);
#ifdef WITH_NAUTY
    // nauty on the same first matrices: its rate, and the classes compared.
    report("(a) the first matrices, through nauty", nauty_rate(head));
    std::map<std::string, std::size_t> nauty_first;
    std::size_t nauty_disagree = 0;
    ours_first.clear();
    for (std::size_t k = 0; k < head.size(); ++k) {
        std::uint8_t number[MAXEL];
        std::vector<std::uint8_t> key;
        nauty_canonical(head[k], number);
        renumbered_key(head[k], number, key);
        std::size_t a = nauty_first.emplace(std::string(key.begin(), key.end()), k).first->second;
        CanonicalForm f = canonical_form(head[k]);
        renumbered_key(head[k], f.number, key);
        std::size_t b = ours_first.emplace(std::string(key.begin(), key.end()), k).first->second;
        if (a != b) ++nauty_disagree;
    }
    std::printf("classes among the first %zu through nauty: %zu, disagreements %zu\n", head.size(),
                nauty_first.size(), nauty_disagree);
    disagree += nauty_disagree;
#endif

    std::mt19937 rng(1);
    auto relabelled = [&](const Matrix& base, int copies) {
        std::vector<IsoTables> out;
        for (int c = 0; c < copies; ++c) {
            std::uint8_t number[MAXEL];
            std::iota(number, number + 16, 0);
            std::shuffle(number, number + 16, rng);
            Matrix r;
            renumber(base, number, r);
            out.push_back(iso_tables(r));
        }
        return out;
    };
    const struct {
        const char* name;
        Matrix matrix;
    } families[] = {
        {"(b) Boolean algebra of 16 elements", boolean16()},
        {"(b) Lukasiewicz chain of 16 elements", lukasiewicz_product({16})},
        {"(b) 4 x 4 Lukasiewicz chains", lukasiewicz_product({4, 4})},
        {"(b) 2 x 8 Lukasiewicz chains", lukasiewicz_product({2, 8})},
        {"(b) 2 x 2 x 4 Lukasiewicz chains", lukasiewicz_product({2, 2, 4})},
    };
    for (const auto& family : families) {
        std::vector<IsoTables> copies = relabelled(family.matrix, 200);
        report(family.name, rate(copies));
#ifdef WITH_NAUTY
        std::string through = std::string(family.name) + ", through nauty";
        report(through.c_str(), nauty_rate(copies));
#endif
    }
    return disagree == 0 ? 0 : 1;
}
