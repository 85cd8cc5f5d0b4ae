// taut_bench [seconds]: validity of a formula of 4 variables and 10
// connectives in the 16-element Boolean algebra (65,536 assignments, all of
// them evaluated, since the formula is a tautology), by the compiled
// incremental evaluation and by plain recursion over the same formula tree.
// Prints assignments per second of each, or with an argument the seconds
// each takes for one full enumeration.
#include "formula/formula.h"

#include <chrono>
#include <cstdio>

namespace {

const char* const FORMULA = "((p -> q) & (r -> s)) -> ((p & r) -> (q & s)) v ~(p & ~p)";

Matrix boolean16() {
    Matrix m{};
    m.siz = 15;
    m.flags[0] = m.flags[5] = 1;
    for (int x = 0; x < 16; ++x) {
        m.neg[x] = 15 ^ x;
        m.des[x] = x == 15;
        for (int y = 0; y < 16; ++y) {
            m.ord[x][y] = (x & ~y) == 0;
            m.join[x][y] = x | y;
            m.meet[x][y] = x & y;
            m.aro[x][y] = (15 ^ x) | y;
        }
    }
    m.t_elem = 15;
    m.t_ok = 1;
    return m;
}

int recursive(const Formula& f, int node, const Matrix& m, const int* a) {
    const Node& n = f.nodes[static_cast<std::size_t>(node)];
    switch (n.op) {
    case NodeOp::var:
        return a[n.var];
    case NodeOp::neg:
        return m.neg[recursive(f, n.a, m, a)];
    case NodeOp::aro:
        return m.aro[recursive(f, n.a, m, a)][recursive(f, n.b, m, a)];
    case NodeOp::meet:
        return m.meet[recursive(f, n.a, m, a)][recursive(f, n.b, m, a)];
    case NodeOp::join:
        return m.join[recursive(f, n.a, m, a)][recursive(f, n.b, m, a)];
    default:
        return 0;
    }
}

int recursive_valid(const Formula& f, const Matrix& m) {
    int a[4];
    for (a[0] = 0; a[0] < 16; ++a[0])
        for (a[1] = 0; a[1] < 16; ++a[1])
            for (a[2] = 0; a[2] < 16; ++a[2])
                for (a[3] = 0; a[3] < 16; ++a[3])
                    if (m.des[recursive(f, f.conclusion, m, a)] == 0) return 0;
    return 1;
}

template <typename F> double seconds_per_call(F&& call) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    int calls = 0;
    do {
        if (call() != 1) std::fputs("the formula is not valid\n", stderr);
        ++calls;
    } while (clock::now() - start < std::chrono::milliseconds(400));
    return std::chrono::duration<double>(clock::now() - start).count() / calls;
}

} // namespace

int main(int argc, char**) {
    Matrix m = boolean16();
    Formula f;
    std::string error = compile_formula(FORMULA, m, f);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double ours = seconds_per_call([&] { return valid_in(f, m, nullptr); });
    double plain = seconds_per_call([&] { return recursive_valid(f, m); });
    if (argc > 1) {
        std::printf("%.9f %.9f\n", ours, plain);
        return 0;
    }
    std::printf("compiled: %.3g assignments/s, recursive: %.3g assignments/s, ratio %.1f\n",
                65536 / ours, 65536 / plain, plain / ours);
    return 0;
}
