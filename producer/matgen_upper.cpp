// The levels between the order and the tables searched below it: the
// negations and designated sets, each the least of its images under the
// automorphisms of the levels above.
#include "producer/matgen_upper.h"

#include "producer/matgen_order_group.h"
#include "record/RM_bits.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint32_t bit(int e) {
    return 1u << e;
}

bool below(const Order& o, int x, int y) {
    return (o.above[x] >> y & 1u) != 0;
}

int top_of(const Order& o) {
    for (int x = 0; x < o.n; ++x)
        if (o.above[x] == bit(x)) {
            bool top = true;
            for (int y = 0; y < o.n && top; ++y) top = below(o, y, x);
            if (top) return x;
        }
    return -1;
}

// A least test that is not settled after so many calls of the judge finds
// the renumberings that keep what it tests, and walks again, passing over
// their prefixes. A candidate that is not least is most often shown so in a
// few calls; one with many automorphisms would walk them all.
constexpr int SETTLED = 64;

// Whether judge finds a renumbering of the group under which what it judges
// is smaller, asking keeping() for the subgroup that keeps it when the walk
// runs long; `kept` is that subgroup when it was asked for.
template <typename Judge, typename Keeping>
bool found_smaller(const PermGroup& group, Judge& judge, Keeping&& keeping,
                   std::optional<PermGroup>* kept) {
    int calls = 0;
    bool long_walk = false;
    auto counted = [&](int depth, const PermPrefix& at, int& from) {
        if (++calls > SETTLED) {
            long_walk = true;
            return Judged::found;
        }
        return judge(depth, at, from);
    };
    const bool smaller = some_renumbering(group, counted);
    if (!long_walk) return smaller;
    PermGroup same = keeping();
    const bool found = some_renumbering(group, judge, &same);
    if (kept != nullptr) kept->emplace(std::move(same));
    return found;
}

// The renumberings of the group that keep d.
PermGroup keeping_designated(const PermGroup& group, std::uint32_t d) {
    return subgroup_of(group, [d](const PermPrefix& at) {
        for (std::uint32_t s = at.known; s != 0; s &= s - 1) {
            const int x = __builtin_ctz(s);
            if ((d >> at.image[x] & 1u) != (d >> x & 1u)) return false;
        }
        return true;
    });
}

// A renumbering a of the group carries a designated set d onto the set
// whose table at x is d's at a(x); d is least when no image is below it.
bool least_designated(std::uint32_t d, int n, const PermGroup& group) {
    auto judge = [&](int, const PermPrefix& at, int& from) {
        for (int x = from; x < n; ++x) {
            if (!at.has(x)) {
                from = x;
                return Judged::deeper;
            }
            const std::uint32_t image = d >> at.image[x] & 1u, own = d >> x & 1u;
            if (image != own) return image < own ? Judged::found : Judged::pass;
        }
        return Judged::pass;
    };
    return !found_smaller(
        group, judge, [&] { return keeping_designated(group, d); }, nullptr);
}

// Whether image v[x] of x fits the images of the elements before it. An
// involution that reverses the order is an isomorphism onto the dual order,
// so it is chosen as one: x <= y exactly when ~y <= ~x, one to one, and x has
// as many elements above it as ~x has below it.
bool negation_fits(const UpperWalk& w, int x) {
    const Order& o = w.o;
    const int vx = w.v[x];
    if (w.involution) {
        if ((w.used >> vx & 1u) != 0 || w.ups[x] != w.downs[vx]) return false;
        // ~x = vx pairs x with vx: an earlier vx must be sent back to x, and
        // an earlier element sent to x must be vx.
        if (vx < x && w.v[vx] != x) return false;
        if (vx > x)
            for (int y = 0; y < x; ++y)
                if (w.v[y] == x) return false;
    }
    for (int y = 0; y < x; ++y) {
        const int vy = w.v[y];
        if (w.involution) {
            if (below(o, x, y) != below(o, vy, vx) || below(o, y, x) != below(o, vx, vy))
                return false;
        } else {
            if (below(o, x, y) && !below(o, vy, vx)) return false;
            if (below(o, y, x) && !below(o, vx, vy)) return false;
        }
    }
    return true;
}

// The next negation of the walk, in the order of a depth-first search that
// tries the images of 0, 1, ... in increasing order: the walk resumes where
// it stopped. False after the last.
bool next_negation(UpperWalk& w) {
    const int n = w.o.n;
    int x = w.at;
    if (!w.started) {
        w.started = true;
        x = 0;
        w.v[0] = -1;
    }
    while (x >= 0) {
        if (w.v[x] >= 0 && w.involution) w.used &= ~bit(w.v[x]);
        int c = w.v[x] + 1, end = n;
        if (w.involution) {
            // An involution sends x back to an earlier element that it is the
            // image of, and else to x or a later element: no other image fits.
            if ((w.used >> x & 1u) != 0) {
                int y = 0;
                while (w.v[y] != x) ++y;
                c = std::max(c, y);
                end = y + 1;
            } else {
                c = std::max(c, x);
            }
        }
        for (; c < end; ++c) {
            w.v[x] = c;
            if (negation_fits(w, x)) break;
        }
        if (c >= end) {
            w.v[x] = -1;
            --x;
            continue;
        }
        if (w.involution) w.used |= bit(c);
        if (x == n - 1) {
            w.at = x;
            return true;
        }
        ++x;
        w.v[x] = -1;
    }
    w.at = -1;
    return false;
}

// Each element's next twin: the least later element with the same
// elements strictly below and strictly above it.
void find_twins(UpperWalk& w) {
    const Order& o = w.o;
    std::uint32_t down[MAXEL] = {};
    for (int y = 0; y < o.n; ++y)
        for (std::uint32_t s = o.above[y]; s != 0; s &= s - 1) down[__builtin_ctz(s)] |= bit(y);
    for (int x = 0; x < o.n; ++x) {
        w.next_twin[x] = -1;
        for (int y = x + 1; y < o.n && w.next_twin[x] < 0; ++y)
            if ((down[x] & ~bit(x)) == (down[y] & ~bit(y)) &&
                (o.above[x] & ~bit(x)) == (o.above[y] & ~bit(y)))
                w.next_twin[x] = y;
    }
}

// A quick necessary test for the least of the conjugates: no exchange t of
// two twins gives a smaller t n t. (Each such t is an automorphism, so a
// negation it makes smaller is not least under the whole group.) Orders
// with many twins (a bottom, k atoms, a top) have millions of involutions,
// nearly all of which this rejects before the group is searched.
bool least_under_twin_exchanges(const UpperWalk& w) {
    const int n = w.o.n;
    for (int a = 0; a < n; ++a) {
        const int b = w.next_twin[a];
        if (b < 0) continue;
        auto swap = [&](int z) { return z == a ? b : z == b ? a : z; };
        for (int z = 0; z < n; ++z) {
            const int image = swap(w.v[swap(z)]);
            if (image != w.v[z]) {
                if (image < w.v[z]) return false;
                break;
            }
        }
    }
    return true;
}

// The renumberings of the group that commute with w: a(w(x)) = w(a(x)),
// so the element a sends w(x) to is w(a(x)) whether or not it is known yet.
PermGroup keeping_negation(const PermGroup& group, const std::vector<int>& w) {
    return subgroup_of(group, [&w](const PermPrefix& at) {
        for (std::uint32_t s = at.known; s != 0; s &= s - 1) {
            const int x = __builtin_ctz(s);
            const int to = at.preimage[w[at.image[x]]];
            const int wx = w[static_cast<std::size_t>(x)];
            if (to != (at.has(wx) ? wx : -1)) return false;
        }
        return true;
    });
}

// Whether negation w is the least of its conjugates under the group. A
// renumbering a carries w onto the negation whose value at y is
// a^-1(w(a(y))). On a prefix, that value is known where a(y) and some x with
// a(x) = w(a(y)) are known. Where only a(y) is known, it is an element whose
// image is not known yet. When w is least, `kept` is left the renumberings
// that keep it.
bool least_negation(const std::vector<int>& w, const PermGroup& group, PermGroup& kept) {
    const int n = static_cast<int>(w.size());
    auto judge = [&](int, const PermPrefix& at, int& from) {
        for (int y = from; y < n; ++y) {
            const int own = w[static_cast<std::size_t>(y)];
            const int image = at.has(y) ? at.preimage[w[at.image[y]]] : -2;
            if (image < 0) {
                // Not known yet: an element whose image is not known.
                if (image == -1 && own < at.least_unknown()) return Judged::pass;
                from = y;
                return Judged::deeper;
            }
            if (image != own) return image < own ? Judged::found : Judged::pass;
        }
        return Judged::pass;
    };
    std::optional<PermGroup> same;
    if (found_smaller(
            group, judge, [&] { return keeping_negation(group, w); }, &same))
        return false;
    kept = same ? std::move(*same) : keeping_negation(group, w);
    return true;
}

// Designated sets of the kind, each the least of its images (as a table of
// 0 and 1, element 0 first).
std::vector<std::uint32_t> designated_sets(const Order& o, DesignatedKind kind,
                                           const PermGroup& group) {
    const int n = o.n;
    std::vector<std::uint32_t> candidates;
    const std::uint32_t all = (1u << n) - 1;
    auto is_upset = [&](std::uint32_t d) {
        for (std::uint32_t s = d; s != 0; s &= s - 1)
            if ((o.above[__builtin_ctz(s)] & ~d) != 0) return false;
        return true;
    };
    switch (kind) {
    case DesignatedKind::filter:
        for (int a = 0; a < n; ++a) candidates.push_back(o.above[a]);
        break;
    case DesignatedKind::upset:
        for (std::uint32_t d = 1; d <= all; ++d)
            if (is_upset(d)) candidates.push_back(d);
        break;
    case DesignatedKind::top:
        if (top_of(o) >= 0) candidates.push_back(bit(top_of(o)));
        break;
    case DesignatedKind::any:
        for (std::uint32_t d = 1; d <= all; ++d) candidates.push_back(d);
        break;
    case DesignatedKind::maximal: {
        std::uint32_t maximal = 0;
        for (int a = 0; a < n; ++a)
            if (o.above[a] == bit(a)) maximal |= bit(a);
        candidates.push_back(maximal);
        break;
    }
    }
    std::vector<std::uint32_t> out;
    for (std::uint32_t d : candidates)
        if (least_designated(d, n, group) && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    return out;
}

} // namespace

PermGroup order_group(const Order& o) {
    return perm_group(o.n, automorphism_generators(o));
}

void generation_header(const Generation& g, bool lattices, Matrix& header) {
    for (int& f : header.flags) f = 0;
    set_flag(header, FLAG_NEG, g.negations != NegationKind::none);
    set_flag(header, FLAG_FUS, g.residuated);
    set_flag(header, FLAG_LAT, lattices);
    set_flag(header, FLAG_BOX, g.necessity);
    header.ncon = static_cast<int>(g.connectives.size());
    for (int i = 0; i < header.ncon; ++i) {
        const Connective& c = g.connectives[static_cast<std::size_t>(i)];
        header.conarity[i] = c.arity;
        std::fill(header.conname[i], header.conname[i] + NAMELEN, '\0');
        std::copy_n(c.name.c_str(), std::min<std::size_t>(c.name.size(), NAMELEN - 1),
                    header.conname[i]);
    }
}

UpperWalk upper_walk(const Generation& g, const Order& o) {
    UpperWalk w;
    w.g = &g;
    w.o = o;
    w.involution = g.negations == NegationKind::involution;
    w.reversing = g.negations == NegationKind::reversing;
    for (int x = 0; x < o.n; ++x) {
        w.ups[x] = count_bits(o.above[x]);
        w.downs[x] = 0;
        for (int y = 0; y < o.n; ++y) w.downs[x] += below(o, y, x) ? 1 : 0;
    }
    return w;
}

bool next_upper(UpperWalk& w, Upper& u) {
    const int n = w.o.n;
    const bool walked = w.involution || w.reversing;
    while (w.next_designated == w.designated.size()) {
        // The next negation: the one of no negation (or of -N any, searched
        // below) once, else the next of the walk that is least of its
        // conjugates.
        if (w.ended) return false;
        if (!walked) {
            w.ended = true;
            w.neg.assign(static_cast<std::size_t>(n), 0);
        } else {
            bool found = false;
            while (!found && next_negation(w)) {
                // Most orders have no involution (it needs a self-dual order):
                // the automorphisms are found only for one that has some.
                if (!w.group_found) {
                    w.group = order_group(w.o);
                    w.group_found = true;
                    find_twins(w);
                }
                if (!least_under_twin_exchanges(w)) continue;
                w.neg.assign(w.v, w.v + n);
                found = least_negation(w.neg, w.group, w.keeps_neg);
            }
            if (!found) {
                w.ended = true;
                return false;
            }
        }
        if (!w.group_found) {
            w.group = order_group(w.o);
            w.group_found = true;
            find_twins(w);
        }
        if (!walked) w.keeps_neg = w.group;
        w.designated = designated_sets(w.o, w.g->designated, w.keeps_neg);
        w.next_designated = 0;
    }
    const std::uint32_t d = w.designated[w.next_designated++];
    u.neg = w.neg;
    u.designated = d;
    u.group = keeping_designated(w.keeps_neg, d);
    return true;
}

std::vector<Upper> uppers_over(const Generation& g, const Order& o) {
    std::vector<Upper> out;
    UpperWalk w = upper_walk(g, o);
    for (Upper u; next_upper(w, u);) out.push_back(u);
    return out;
}
