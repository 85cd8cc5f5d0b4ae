// Individualisation and refinement.
//
// The elements are kept as an ordered partition: cells in a row, each
// cell's elements together. It starts sorted by the number of elements
// below, then by invariants of each element. So every cell lies above the
// cells of the elements below its own, and any numbering that follows the
// cells is a linear extension of the order.
//
// The partition is refined until it is stable: the elements of a cell are
// split by what the tables make of them and of every other element, counted
// by cells. Where a cell of several elements is left, each of its elements
// is tried in turn as the first, and the partition is refined again.
//
// Every numbering so reached is a candidate. The one whose renumbered
// tables are least is canonical. Two candidates with equal tables give an
// automorphism. An element that an automorphism fixing the choices so far
// sends onto one already tried is not tried.
#include "algebra/canonical.h"

#include "algebra/partition.h"
#include "algebra/perm_group.h"
#include "reader/RM_derived.h"
#include "record/RM_bits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 31);
}

std::uint8_t element_or_none(int v, int n) {
    return v >= 0 && v < n ? static_cast<std::uint8_t>(v) : NONE_ELEMENT;
}

std::uint64_t colour(const Partition& p, std::uint8_t e) {
    return e == NONE_ELEMENT ? 0xffff : p.cell[e];
}

// Splits until stable: each element's key sums, over every other element,
// what the order, the unary and the binary tables relate them by, counted by
// the cells they lie in.
void refine(const IsoTables& t, Partition& p) {
    for (;;) {
        // Images under the unary tables, and preimages counted by cells.
        // Only the elements' entries are cleared: clearing the whole arrays
        // (a string store) was a fifth of the search on small orders.
        std::uint64_t key[MAXEL], preimages[MAXEL];
        for (int x = 0; x < t.n; ++x) key[x] = preimages[x] = 0;
        for (int u = 0; u < t.nun; ++u)
            for (int x = 0; x < t.n; ++x) {
                std::uint8_t v = t.un[u][x];
                key[x] = mix(key[x], colour(p, v) + 0x10000 * static_cast<std::uint64_t>(u));
                if (v != NONE_ELEMENT)
                    preimages[v] += mix(0x51 + static_cast<std::uint64_t>(u), p.cell[x]);
            }
        // Only the elements of cells that may split need a key.
        for (int x = 0; x < t.n; ++x) {
            if (p.length[p.cell[x]] == 1) continue;
            key[x] = mix(key[x], preimages[x]);
            std::uint64_t sum = 0;
            for (int y = 0; y < t.n; ++y) {
                const std::uint64_t cy = p.cell[y];
                std::uint64_t rel = (t.above[x] >> y & 1u) * 2 + (t.above[y] >> x & 1u);
                std::uint64_t h = mix(cy, rel);
                for (int b = 0; b < t.nbin; ++b) {
                    h = mix(h, colour(p, t.bin[b][x][y]));
                    h = mix(h, colour(p, t.bin[b][y][x]));
                }
                sum += h;
            }
            key[x] = mix(key[x], sum);
        }
        if (!split_cells(p, key)) return;
    }
}

Partition first_partition(const IsoTables& t) {
    Partition p;
    p.n = t.n;
    std::uint64_t key[MAXEL];
    // below[x]: the other elements y with x in t.above[y].
    int below[MAXEL];
    for (int x = 0; x < t.n; ++x) below[x] = 0;
    const std::uint32_t elements = (1u << t.n) - 1;
    for (int y = 0; y < t.n; ++y)
        for (std::uint32_t s = t.above[y] & elements & ~(1u << y); s != 0; s &= s - 1)
            ++below[__builtin_ctz(s)];
    for (int x = 0; x < t.n; ++x) {
        const int above = count_bits(t.above[x]);
        std::uint64_t h = mix(static_cast<std::uint64_t>(above), t.designated >> x & 1u);
        for (int u = 0; u < t.nun; ++u) h = mix(h, t.un[u][x] == x ? 1 : 2);
        for (int b = 0; b < t.nbin; ++b) h = mix(h, t.bin[b][x][x] == x ? 1 : 2);
        for (int c = 0; c < t.nconst; ++c) h = mix(h, t.constant[c] == x ? 1 : 2);
        // The number of other elements below leads: it alone keeps the
        // numbering a linear extension of the order (a strictly below b has
        // fewer, by transitivity, whether or not the table is reflexive).
        key[x] = (static_cast<std::uint64_t>(below[x]) << 58) | (h >> 6);
        p.elem[x] = static_cast<std::uint8_t>(x);
        p.cell[x] = 0;
    }
    p.length[0] = static_cast<std::uint8_t>(t.n);
    split_cells(p, key);
    return p;
}

// Whether swapping x and y (and nothing else) carries every table onto
// itself. Such twins are interchangeable: any order of them gives the same
// renumbered tables, so a search tries one of them only.
bool twins(const IsoTables& t, int x, int y) {
    auto swapped = [&](std::uint8_t v) -> std::uint8_t {
        return v == x ? static_cast<std::uint8_t>(y) : v == y ? static_cast<std::uint8_t>(x) : v;
    };
    auto swap_bits = [&](std::uint32_t set) {
        std::uint32_t bx = set >> x & 1u, by = set >> y & 1u;
        return (set & ~((1u << x) | (1u << y))) | (bx << y) | (by << x);
    };
    if (swap_bits(t.designated) != t.designated) return false;
    for (int w = 0; w < t.n; ++w)
        if (swap_bits(t.above[w]) != t.above[swapped(static_cast<std::uint8_t>(w))]) return false;
    for (int c = 0; c < t.nconst; ++c)
        if (t.constant[c] == x || t.constant[c] == y) return false;
    for (int u = 0; u < t.nun; ++u)
        for (int w = 0; w < t.n; ++w)
            if (swapped(t.un[u][w]) != t.un[u][swapped(static_cast<std::uint8_t>(w))]) return false;
    for (int b = 0; b < t.nbin; ++b)
        for (int w = 0; w < t.n; ++w) {
            const std::uint8_t sw = swapped(static_cast<std::uint8_t>(w));
            for (int z = 0; z < t.n; ++z)
                if (swapped(t.bin[b][w][z]) != t.bin[b][sw][swapped(static_cast<std::uint8_t>(z))])
                    return false;
        }
    return true;
}

struct Search {
    const IsoTables& t;
    // When set, only candidates it accepts count; the least of those is
    // taken. Automorphisms keep what it judges, so the pruning stays sound.
    const std::function<bool(const std::uint8_t* number)>* eligible = nullptr;
    bool have_best = false;
    std::vector<std::uint8_t> best, key;
    CanonicalForm form;
    std::vector<Perm> automorphisms;
    std::uint8_t path[MAXEL];
    int depth = 0;
    // The choices that led to the best candidate. A candidate whose tables
    // equal the best's is its image under an automorphism, and so is every
    // candidate under the first choice where the two paths part: the search
    // goes back to that choice (unwind) and on with the next.
    std::uint8_t best_path[MAXEL];
    int best_depth = 0;
    int unwind = -1;

    explicit Search(const IsoTables& tables) : t(tables) {}

    void leaf(const Partition& p) {
        std::uint8_t number[MAXEL];
        for (int i = 0; i < t.n; ++i) number[p.elem[i]] = static_cast<std::uint8_t>(i);
        if (eligible != nullptr && !(*eligible)(number)) return;
        renumbered_key(t, number, key);
        if (!have_best || key < best) {
            have_best = true;
            best.swap(key);
            form.n = t.n;
            std::copy(number, number + t.n, form.number);
            std::copy(path, path + depth, best_path);
            best_depth = depth;
            return;
        }
        if (key != best) return;
        int common = 0;
        while (common < depth && common < best_depth && path[common] == best_path[common]) ++common;
        unwind = common;
        if (automorphisms.size() >= 64) return;
        // x goes where the best numbering has the element that this
        // numbering puts at x's place.
        std::uint8_t best_at[MAXEL];
        for (int x = 0; x < t.n; ++x) best_at[form.number[x]] = static_cast<std::uint8_t>(x);
        Perm g{};
        for (int x = 0; x < t.n; ++x) g[static_cast<std::size_t>(x)] = best_at[number[x]];
        automorphisms.push_back(g);
    }

    // Whether v lies in the orbit of a tried element under the
    // automorphisms found so far that fix every choice on the path.
    bool in_tried_orbit(int v, const std::uint32_t tried) const {
        std::uint8_t root[MAXEL];
        for (int x = 0; x < t.n; ++x) root[x] = static_cast<std::uint8_t>(x);
        auto find = [&](int x) {
            while (root[x] != x) x = root[x] = root[root[x]];
            return x;
        };
        bool any = false;
        for (const Perm& g : automorphisms) {
            bool fixes = true;
            for (int k = 0; k < depth && fixes; ++k) fixes = g[path[k]] == path[k];
            if (!fixes) continue;
            any = true;
            for (int x = 0; x < t.n; ++x) {
                int a = find(x), b = find(g[static_cast<std::size_t>(x)]);
                if (a != b) root[std::max(a, b)] = static_cast<std::uint8_t>(std::min(a, b));
            }
        }
        if (!any) return false;
        const int rv = find(v);
        for (std::uint32_t s = tried; s != 0; s &= s - 1)
            if (find(__builtin_ctz(s)) == rv) return true;
        return false;
    }

    void node(Partition p) {
        refine(t, p);
        int start = 0;
        while (start < t.n && p.length[start] == 1) ++start;
        if (start == t.n) {
            leaf(p);
            return;
        }
        const int len = p.length[start];
        // One element of each class of twins is tried; a cell of twins alone
        // is taken in the order it has.
        std::uint8_t candidates[MAXEL];
        int ncandidates = 0;
        for (int k = start; k < start + len; ++k) {
            const int v = p.elem[k];
            bool twin = false;
            for (int c = 0; c < ncandidates && !twin; ++c) twin = twins(t, candidates[c], v);
            if (!twin) candidates[ncandidates++] = static_cast<std::uint8_t>(v);
        }
        if (ncandidates == 1) {
            for (int k = start; k < start + len; ++k) {
                p.length[k] = 1;
                p.cell[p.elem[k]] = static_cast<std::uint8_t>(k);
            }
            node(p);
            return;
        }
        std::uint32_t tried = 0;
        for (int k = 0; k < ncandidates; ++k) {
            const int v = candidates[k];
            if (in_tried_orbit(v, tried)) continue;
            tried |= 1u << v;
            int at = start;
            while (p.elem[at] != v) ++at;
            path[depth++] = static_cast<std::uint8_t>(v);
            node(individualise(p, start, at));
            --depth;
            if (unwind >= 0) {
                if (depth > unwind) return;
                unwind = -1;
            }
        }
    }
};

} // namespace

namespace {

// Whether the reader's join and meet are the order's least upper and greatest
// lower bounds, for every pair: then the order decides them. Else (an order
// that is not a lattice, or one numbered against its order) they depend on
// the numbering, as the reader takes the bound of the smallest or largest
// index.
bool bounds_follow_the_order(const Matrix& m) {
    const int n = m.siz + 1;
    std::uint32_t above[MAXEL] = {}, below[MAXEL] = {};
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (m.ord[x][y] != 0) {
                above[x] |= 1u << y;
                below[y] |= 1u << x;
            }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int up = m.join[i][j], down = m.meet[i][j];
            if (up < 0 || up >= n || down < 0 || down >= n) return false;
            // The bound is one, every other bound lies beyond it, and no
            // other bound lies below it (over a relation that is not
            // antisymmetric, two bounds below each other leave the choice
            // to the numbering).
            const std::uint32_t uppers = above[i] & above[j], lowers = below[i] & below[j];
            if ((uppers >> up & 1u) == 0 || (uppers & ~above[up]) != 0) return false;
            if ((lowers >> down & 1u) == 0 || (lowers & ~below[down]) != 0) return false;
            if ((uppers & below[up]) != 1u << up || (lowers & above[down]) != 1u << down)
                return false;
        }
    return true;
}

} // namespace

IsoTables iso_tables(const Matrix& m) {
    IsoTables t;
    const int n = m.siz + 1;
    t.n = n;
    auto unary = [&](const int* table) {
        for (int x = 0; x < n; ++x) t.un[t.nun][x] = element_or_none(table[x], n);
        ++t.nun;
    };
    auto binary = [&](const int(*table)[MAXEL]) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) t.bin[t.nbin][x][y] = element_or_none(table[x][y], n);
        ++t.nbin;
    };
    if (has_neg(m)) unary(m.neg);
    if (has_box(m)) unary(m.box);
    binary(m.aro);
    for (int i = 0; i < m.ncon; ++i) {
        if (m.conarity[i] == 0) t.constant[t.nconst++] = element_or_none(m.connull[i], n);
        if (m.conarity[i] == 1) unary(m.conmon[i]);
        if (m.conarity[i] == 2) binary(m.condy[i]);
    }
    // The derived tables that the programs read as operations are part of
    // the matrix where the rest does not decide them: join and meet when
    // they are not the order's bounds, the fusion when it does not
    // residuate the implication. Two numberings of one matrix can then get
    // different answers from the suite, and are told apart.
    if (has_lat(m) && !bounds_follow_the_order(m)) {
        binary(m.join);
        binary(m.meet);
    }
    if (has_fus(m) && m.fus_ok == 0) binary(m.fus);
    for (int x = 0; x < n; ++x) {
        t.above[x] = 0;
        for (int y = 0; y < n; ++y)
            if (m.ord[x][y] != 0) t.above[x] |= 1u << y;
        if (m.des[x] != 0) t.designated |= 1u << x;
    }
    return t;
}

void renumbered_key(const IsoTables& t, const std::uint8_t* number,
                    std::vector<std::uint8_t>& key) {
    const auto n = static_cast<std::size_t>(t.n);
    key.assign(1 + 2 * n + 2 + n * static_cast<std::size_t>(t.nun) +
                   n * n * static_cast<std::size_t>(t.nbin) + static_cast<std::size_t>(t.nconst),
               0);
    std::uint8_t element_at[MAXEL];
    for (std::size_t x = 0; x < n; ++x) element_at[number[x]] = static_cast<std::uint8_t>(x);
    auto to = [&](std::uint8_t v) { return v == NONE_ELEMENT ? v : number[v]; };
    std::uint8_t* k = key.data();
    *k++ = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t row = 0, old = t.above[element_at[i]];
        for (; old != 0; old &= old - 1) row |= 1u << number[__builtin_ctz(old)];
        *k++ = static_cast<std::uint8_t>(row);
        *k++ = static_cast<std::uint8_t>(row >> 8);
    }
    std::uint32_t des = 0;
    for (std::uint32_t old = t.designated; old != 0; old &= old - 1)
        des |= 1u << number[__builtin_ctz(old)];
    *k++ = static_cast<std::uint8_t>(des);
    *k++ = static_cast<std::uint8_t>(des >> 8);
    for (int u = 0; u < t.nun; ++u)
        for (std::size_t i = 0; i < n; ++i) *k++ = to(t.un[u][element_at[i]]);
    for (int b = 0; b < t.nbin; ++b)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) *k++ = to(t.bin[b][element_at[i]][element_at[j]]);
    for (int c = 0; c < t.nconst; ++c) *k++ = to(t.constant[c]);
}

CanonicalForm canonical_form(const IsoTables& t) {
    Search search(t);
    search.node(first_partition(t));
    return search.form;
}

bool numbering_decides_derived(const Matrix& m, const IsoTables& t) {
    int read = 1; // the implication
    for (int i = 0; i < m.ncon; ++i) read += m.conarity[i] == 2 ? 1 : 0;
    return t.nbin > read;
}

bool rederives_alike(const Matrix& m, const std::uint8_t* number) {
    std::unique_ptr<Matrix> out = mat_initial(), again = mat_initial();
    renumber(m, number, *out);
    *again = *out;
    derive_lattice(*again);
    derive_fusion(*again);
    const int n = m.siz + 1;
    const bool lattice = has_lat(m) && !bounds_follow_the_order(m);
    const bool fusion = has_fus(m) && m.fus_ok == 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            if (lattice &&
                (again->join[x][y] != out->join[x][y] || again->meet[x][y] != out->meet[x][y]))
                return false;
            if (fusion && again->fus[x][y] != out->fus[x][y]) return false;
        }
    return !fusion || again->fus_ok == out->fus_ok;
}

CanonicalForm canonical_form_rederived(const Matrix& m, const IsoTables& t) {
    Search search(t);
    const std::function<bool(const std::uint8_t*)> eligible = [&m](const std::uint8_t* number) {
        return rederives_alike(m, number);
    };
    search.eligible = &eligible;
    search.node(first_partition(t));
    if (!search.have_best) search.form.n = 0;
    return search.form;
}

void renumber(const Matrix& m, const std::uint8_t* number, Matrix& out) {
    out = m;
    const int n = m.siz + 1;
    auto to = [&](int v) { return v >= 0 && v < n ? static_cast<int>(number[v]) : v; };
    for (int x = 0; x < n; ++x) {
        const int nx = number[x];
        out.neg[nx] = to(m.neg[x]);
        out.des[nx] = m.des[x];
        out.box[nx] = to(m.box[x]);
        for (int i = 0; i < m.ncon; ++i) out.conmon[i][nx] = to(m.conmon[i][x]);
        for (int y = 0; y < n; ++y) {
            const int ny = number[y];
            out.ord[nx][ny] = m.ord[x][y];
            out.join[nx][ny] = to(m.join[x][y]);
            out.meet[nx][ny] = to(m.meet[x][y]);
            out.aro[nx][ny] = to(m.aro[x][y]);
            out.fus[nx][ny] = to(m.fus[x][y]);
            for (int i = 0; i < m.ncon; ++i) out.condy[i][nx][ny] = to(m.condy[i][x][y]);
        }
    }
    out.t_elem = to(m.t_elem);
    for (int i = 0; i < m.ncon; ++i) out.connull[i] = to(m.connull[i]);
}
