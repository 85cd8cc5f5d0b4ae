// si_bench FILE LITERAL-COUNT [seconds]: the irreducibility test on every matrix of a
// stream file, the fast one on all of them and the literal one on the first
// LITERAL-COUNT, both timed on the same matrices; reports matrices per second
// of each and checks that they accept the same matrices.
#include "algebra/congruence.h"
#include "congruence_literal.h"
#include "reader/RM_input.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: si_bench FILE LITERAL-COUNT [seconds]\n", stderr);
        return 2;
    }
    Input in;
    if (!input_open(in, argv[1])) {
        std::perror(argv[1]);
        return 2;
    }
    std::size_t literal_count = std::strtoul(argv[2], nullptr, 10);
    std::vector<Matrix> ms;
    auto m = mat_initial();
    read_header(in, *m);
    for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m)) ms.push_back(*m);
    abort_if_failed(in);
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    std::vector<int> fast(ms.size());
    int rounds = 0;
    do {
        for (std::size_t k = 0; k < ms.size(); ++k) fast[k] = si(ms[k]);
        ++rounds;
    } while (clock::now() - t0 < std::chrono::milliseconds(500));
    double fast_s = std::chrono::duration<double>(clock::now() - t0).count() / rounds;
    std::size_t lit_n = literal_count < ms.size() ? literal_count : ms.size();
    auto t1 = clock::now();
    int disagree = 0, accepted = 0;
    for (std::size_t k = 0; k < lit_n; ++k)
        if (literal::si(ms[k]) != fast[k]) ++disagree;
    double lit_s = std::chrono::duration<double>(clock::now() - t1).count();
    for (int f : fast) accepted += f;
    double fast_rate = static_cast<double>(ms.size()) / fast_s;
    double lit_rate = static_cast<double>(lit_n) / lit_s;
    if (argc > 3) {
        // For bench/run: seconds of each on the same LITERAL-COUNT matrices.
        std::printf("%.9f %.6f %d\n", static_cast<double>(lit_n) / fast_rate, lit_s, disagree);
        return disagree == 0 ? 0 : 1;
    }
    std::printf(
        "%zu matrices, %d accepted; fast %.0f/s, literal %.2f/s on %zu, ratio %.0f, %d disagree\n",
        ms.size(), accepted, fast_rate, lit_rate, lit_n, fast_rate / lit_rate, disagree);
    return disagree == 0 ? 0 : 1;
}
