// matgen_bench MAX: the residuated family of the benchmark (lattices, every
// principal filter designated, -R, -O, fusion commutative and associative)
// on 2 to MAX elements, searched with the axiom instances and residuation
// checked as the cells are set, and without (every table completed, only
// -O's designated cells kept, then tested): counts and seconds of each.
#include "formula/formula.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_search.h"
#include "record/RM.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    const int most = argc > 1 ? std::atoi(argv[1]) : 4;
    for (bool propagate : {true, false}) {
        Generation g;
        g.residuated = true;
        g.order_by_designation = true;
        g.propagate = propagate;
        std::unique_ptr<Matrix> header = mat_initial();
        generation_header(g, true, *header);
        for (const char* a :
             {"p o q -> q o p", "(p o q) o r -> p o (q o r)", "p o (q o r) -> (p o q) o r"}) {
            Formula f;
            if (!compile_formula(a, *header, f).empty()) return 2;
            g.axioms.push_back(f);
        }
        for (int n = 2; n <= most; ++n) {
            auto t0 = std::chrono::steady_clock::now();
            long long count = 0;
            for (const Order& o : orders_up_to_isomorphism(OrderKind::lattice, n))
                matrices_over(g, o, *header, [&](Matrix&) { ++count; });
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%s %d %lld %.6f\n", propagate ? "propagating" : "completing", n, count,
                        seconds);
        }
    }
    return 0;
}
