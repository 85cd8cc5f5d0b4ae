/*
 * Generates random matrix streams as text, reproducible from the seed and the options. The header
 * is made first and fixes the list of levels; a recursive walk then writes, for each entry of a
 * level, the entry, everything below it and finally an end mark. The tables on the current path
 * are kept in one matrix, which is copied to the caller's list at each deepest entry, so tests can
 * compare what a reader returns with what was written. Text collects in a buffer that is returned,
 * or written out in pieces when a file is given.
 */
#include "streamgen.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// A splitmix64 generator: the state advances by a constant and the output is a mix of it. Any
// added, removed or reordered draw changes the streams that existing seeds produce.
struct Rng {
    std::uint64_t s;
    std::uint64_t next() {
        s += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // n must be positive, since it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // The top 53 bits are scaled to [0, 1), so a p of 0 never succeeds and a p of 1 always does.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
};

// K_CON must stay last: connective i is stored in kinds as K_CON + i, and content takes the two
// apart again.
enum Kind { K_SIZ, K_NEG, K_ORD, K_DES, K_ARO, K_BOX, K_CON };

struct Gen {
    const GenOptions& o;
    Rng rng;
    GenHeader h;
    std::vector<int> kinds; // the levels of the stream, top first
    std::string text;
    FILE* out;
    // Bytes already handed to out. Adding the buffered text to it keeps the max_bytes limit right
    // after the buffer is cleared.
    long emitted = 0;
    long leaves_made = 0;
    std::vector<GenMatrix>* leaves;
    GenMatrix cur;
    std::vector<long long> counters;

    // Writes only past 1 MiB and only with a file; without one the whole stream stays in text for
    // the caller.
    void flush() {
        if (out != nullptr && text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            emitted += static_cast<long>(text.size());
            text.clear();
        }
    }
    long bytes() const { return emitted + static_cast<long>(text.size()); }

    // Messy spacing picks a variant in half of the draws and falls back to one space otherwise, so
    // every token is preceded by at least one blank.
    void sep() {
        if (o.messy_spacing) {
            switch (rng.below(8)) {
            case 0:
                text += '\t';
                return;
            case 1:
                text += "   ";
                return;
            case 2:
                text += "\r\n";
                return;
            case 3:
                text += '\n';
                return;
            default:
                break;
            }
        }
        text += ' ';
    }
    void token(int v) {
        sep();
        text += std::to_string(v);
    }
    void line_end() { text += o.messy_spacing && rng.chance(0.3) ? "\r\n" : "\n"; }

    // A negative limit means no limit. The test comes before each entry at every level, so once it
    // fails no new entry starts, but the open levels still write their end marks and the stream
    // stays complete.
    bool budget_left() const {
        if (o.max_matrices >= 0 && leaves_made >= o.max_matrices) return false;
        if (o.max_bytes >= 0 && bytes() >= o.max_bytes) return false;
        return true;
    }

    // Builds an order by inclusion on a family of bit sets that holds the full set and is closed
    // under intersection, the intersection of two sets being their greatest lower bound. It starts
    // afresh until the family has n members. Six bits give 64 sets, so n must not exceed 64.
    std::vector<int> lattice(int n) {
        for (;;) {
            int g = 4 + rng.below(3);
            std::uint32_t full = (1u << g) - 1;
            std::vector<std::uint32_t> fam = {full};
            int tries = 0;
            while (static_cast<int>(fam.size()) < n && tries++ < 200) {
                std::vector<std::uint32_t> next = fam;
                std::uint32_t s = static_cast<std::uint32_t>(rng.next()) & full;
                next.push_back(s);
                // The size is read again on each pass, so intersections added here are themselves
                // intersected with the earlier sets: 0110 and 0011 add 0010, which then meets the
                // others.
                for (std::size_t i = 0; i < next.size(); ++i)
                    for (std::size_t j = 0; j < i; ++j) {
                        std::uint32_t x = next[i] & next[j];
                        if (std::find(next.begin(), next.end(), x) == next.end()) next.push_back(x);
                    }
                // A trial that grew beyond n is dropped whole, since keeping part of it would
                // break the closure.
                if (static_cast<int>(next.size()) <= n) fam = next;
            }
            if (static_cast<int>(fam.size()) != n) continue;
            // Sorting by number of bits puts each set before its proper supersets, so the
            // numbering follows the order and the last element is the full set.
            std::sort(fam.begin(), fam.end(), [](std::uint32_t a, std::uint32_t b) {
                int pa = std::popcount(a), pb = std::popcount(b);
                return pa != pb ? pa < pb : a < b;
            });
            // Cell (i, j) is 1 when set i has no bit outside set j: 0010 against 0110 gives 1, the
            // reverse leaves 0100 and gives 0.
            std::vector<int> ord(static_cast<std::size_t>(n * n));
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    ord[static_cast<std::size_t>(i * n + j)] =
                        (fam[static_cast<std::size_t>(i)] & ~fam[static_cast<std::size_t>(j)]) == 0;
            return ord;
        }
    }

    // Random pairs are set only from a lower to a higher number, which keeps the relation
    // antisymmetric; the diagonal makes it reflexive.
    std::vector<int> poset(int n) {
        std::vector<int> r(static_cast<std::size_t>(n * n), 0);
        auto at = [&](int i, int j) -> int& { return r[static_cast<std::size_t>(i * n + j)]; };
        for (int i = 0; i < n; ++i) at(i, i) = 1;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (rng.chance(0.3)) at(i, j) = 1;
        // Transitive closure by Warshall's method, which needs the middle element k in the
        // outermost loop.
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (at(i, k) && at(k, j)) at(i, j) = 1;
        // Half of the orders keep a numbering that agrees with them. The rest are renumbered by a
        // random permutation, so an element may have a higher number than one above it.
        if (rng.chance(0.5)) return r;
        std::vector<int> p(static_cast<std::size_t>(n));
        std::iota(p.begin(), p.end(), 0);
        for (int i = n - 1; i > 0; --i)
            std::swap(p[static_cast<std::size_t>(i)],
                      p[static_cast<std::size_t>(rng.below(i + 1))]);
        std::vector<int> q(r.size());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                q[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] * n +
                                           p[static_cast<std::size_t>(j)])] = at(i, j);
        return q;
    }

    std::vector<int> elements(int count, int n) {
        std::vector<int> v(static_cast<std::size_t>(count));
        for (int& x : v) x = rng.below(n);
        return v;
    }

    int fa = 0, fb = 0; // factor sizes of the current product, 0 when none

    // An entry of the product of two factors' entries, elements (i, j) as i*fb+j.
    std::vector<int> product_entry(int kind, int con) {
        // The entry is put together in row-major order: the pair (i, j) picks the row and (k, l)
        // the column. With fa = 2 and fb = 3 the element (1, 2) is 1 * 3 + 2 = 5.
        int n = fa * fb;
        std::vector<int> a = entry_of_size(kind, con, fa), b = entry_of_size(kind, con, fb);
        std::vector<int> v;
        int arity = kind == K_CON ? h.arities[static_cast<std::size_t>(con)] : 0;
        bool unary = kind == K_NEG || kind == K_BOX || (kind == K_CON && arity == 1);
        bool binary = kind == K_ARO || (kind == K_CON && arity == 2);
        auto A = [&](int i) { return a[static_cast<std::size_t>(i)]; };
        auto B = [&](int i) { return b[static_cast<std::size_t>(i)]; };
        if (kind == K_CON && arity == 0) return {A(0) * fb + B(0)};
        if (unary)
            for (int i = 0; i < fa; ++i)
                for (int j = 0; j < fb; ++j) v.push_back(A(i) * fb + B(j));
        if (binary || kind == K_ORD)
            for (int i = 0; i < fa; ++i)
                for (int j = 0; j < fb; ++j)
                    for (int k = 0; k < fa; ++k)
                        for (int l = 0; l < fb; ++l) {
                            int x = A(i * fa + k), y = B(j * fb + l);
                            v.push_back(kind == K_ORD ? (x != 0 && y != 0) : x * fb + y);
                        }
        // The designated set is drawn for the whole product and need not be a product of two sets.
        if (kind == K_DES) v = elements(n, 2);
        return v;
    }

    std::vector<int> entry(int kind, int con) {
        if (fa > 0) return product_entry(kind, con);
        return entry_of_size(kind, con, cur.siz + 1);
    }

    std::vector<int> entry_of_size(int kind, int con, int n) {
        switch (kind) {
        case K_NEG:
        case K_BOX:
            return elements(n, n);
        case K_ORD:
            if (o.order == OrderKind::lattice) return lattice(n);
            if (o.order == OrderKind::poset) return poset(n);
            {
                // Nothing makes this relation reflexive or transitive. With wide_values about a
                // fifth of the true cells become 2 to 8, so a reader has to treat every nonzero
                // value as true.
                std::vector<int> v = elements(n * n, 2);
                if (o.wide_values)
                    for (int& x : v)
                        if (x != 0 && rng.chance(0.2)) x = 2 + rng.below(7);
                return v;
            }
        case K_DES: {
            std::vector<int> v = elements(n, 2);
            if (o.wide_values)
                for (int& x : v)
                    if (x != 0 && rng.chance(0.2)) x = 2 + rng.below(7);
            return v;
        }
        case K_ARO:
            return elements(n * n, n);
        default: {
            int arity = h.arities[static_cast<std::size_t>(con)];
            return elements(arity == 0 ? 1 : arity == 1 ? n : n * n, n);
        }
        }
    }

    // Overwrites only the table of this level, so the tables of the levels above stay in place for
    // all the entries below them.
    void store(int kind, int con, const std::vector<int>& v) {
        switch (kind) {
        case K_NEG:
            cur.neg = v;
            break;
        case K_ORD:
            cur.ord = v;
            break;
        case K_DES:
            cur.des = v;
            break;
        case K_ARO:
            cur.aro = v;
            break;
        case K_BOX:
            cur.box = v;
            break;
        default:
            cur.con[static_cast<std::size_t>(con)] = v;
            break;
        }
    }

    // The content of level `d` under the current parent entry: entries, each
    // with the content below it, then the end mark.
    void content(std::size_t d) {
        int kind = kinds[d] >= K_CON ? K_CON : kinds[d];
        int con = kinds[d] - K_CON;
        // The size level has a fixed number of entries; a deeper one is empty with probability
        // empty_level and otherwise has 1 to max_entries.
        int count = d == 0 ? o.size_entries
                           : (rng.chance(o.empty_level) ? 0 : 1 + rng.below(o.max_entries));
        for (int e = 0; e < count && budget_left(); ++e) {
            if (kind == K_SIZ) {
                cur.siz = o.min_siz + rng.below(o.max_siz - o.min_siz + 1);
                // Cleared for each size, because a size with no factors must fall back to plain
                // entries. The loop keeps the last divisor found, the most even split: 12 elements
                // end as 3 by 4, not 2 by 6.
                fa = fb = 0;
                if (o.product)
                    for (int f = 2; f * f <= cur.siz + 1; ++f)
                        if ((cur.siz + 1) % f == 0) {
                            fa = f;
                            fb = (cur.siz + 1) / f;
                        }
                token(cur.siz);
            } else {
                std::vector<int> v = entry(kind, con);
                store(kind, con, v);
                for (int x : v) token(x);
                // The position of this entry under its parent, from 1. The size level sets none,
                // so its slot is left out when the counters are copied to a leaf.
                counters[d] = e + 1;
            }
            line_end();
            // Each entry of the deepest level completes one matrix. That level is never the size
            // level, as order, designated set and implication are always in the list.
            if (d + 1 == kinds.size()) {
                ++leaves_made;
                if (leaves != nullptr) {
                    cur.counters.assign(counters.begin() + 1, counters.end());
                    leaves->push_back(cur);
                }
            } else {
                content(d + 1);
            }
            flush();
        }
        // Empty levels get the mark too; table values are never negative, so it cannot be mistaken
        // for an entry.
        token(-1);
        line_end();
    }

    void header() {
        if (o.random_header) {
            for (int& f : h.flags) f = rng.below(2);
            // One header in twenty may have up to 32 connectives, the others at most 3.
            int ncon = rng.chance(0.05) ? rng.below(33) : rng.below(4);
            static const char chars[] = "abcdefghijklmnopqrstuvwxyz&|*+#^~<>!?_{}$%\\-";
            for (int i = 0; i < ncon; ++i) {
                h.arities.push_back(rng.below(3));
                // Names have 1 to 3 characters, or up to 15 in a tenth of the draws. The index
                // below leaves out the terminating NUL of chars.
                int len = 1 + (rng.chance(0.1) ? rng.below(15) : rng.below(3));
                std::string name;
                for (int k = 0; k < len; ++k)
                    name += chars[rng.below(static_cast<int>(sizeof chars) - 1)];
                h.names.push_back(name);
            }
        } else {
            std::copy(o.flags, o.flags + 7, h.flags);
            // names must have at least as many members as arities, since both are indexed together
            // when the header is written.
            h.arities = o.arities;
            h.names = o.names;
        }
        for (int f : h.flags) token(f);
        line_end();
        token(static_cast<int>(h.arities.size()));
        for (std::size_t i = 0; i < h.arities.size(); ++i) {
            token(h.arities[i]);
            sep();
            text += h.names[i];
        }
        line_end();
        // The order of these calls is the nesting of the stream. Only flags 0 and 6 add a level;
        // the other flags appear in the header alone.
        kinds.push_back(K_SIZ);
        if (h.flags[0] != 0) kinds.push_back(K_NEG);
        kinds.push_back(K_ORD);
        kinds.push_back(K_DES);
        kinds.push_back(K_ARO);
        if (h.flags[6] != 0) kinds.push_back(K_BOX);
        for (std::size_t i = 0; i < h.arities.size(); ++i)
            kinds.push_back(K_CON + static_cast<int>(i));
        // content and store index these by level and by connective, so header has to run before
        // them.
        counters.assign(kinds.size(), 0);
        cur.con.assign(h.arities.size(), {});
    }
};

} // namespace

std::string generate_stream(const GenOptions& options, std::vector<GenMatrix>* leaves,
                            GenHeader* header, FILE* out) {
    // The initialisers follow the order in which Gen declares its fields, so a field added in the
    // middle has to be added here too; fa and fb keep their defaults.
    Gen g{options, Rng{options.seed}, {}, {}, {}, out, 0, 0, leaves, {}, {}};
    g.header();
    g.content(0);
    if (header != nullptr) *header = g.h;
    // With a file the rest of the buffer is written here and the returned string is empty; the
    // file stays open for the caller.
    if (out != nullptr) {
        std::fwrite(g.text.data(), 1, g.text.size(), out);
        g.text.clear();
    }
    return g.text;
}
