// matgen: writes matrices, one of each isomorphism class, level by level:
// the orders of the kind, then negations, designated sets and implications
// up to the automorphisms of the levels above, the implications searched
// under the axioms. With --orders, the orders alone, each as a matrix whose
// other levels are fixed.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "formula/formula_file.h"
#include "output/RM_output.h"
#include "parallel/RM_cores.h"
#include "producer/matgen_generate.h"
#include "producer/matgen_options.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_upper.h"
#include "reader/RM_derived.h"
#include "record/RM.h"
#include "record/RM_level_copy.h"
#include "record/RM_levels.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#define USAGE                                                                                      \
    "usage: matgen [-u|-p|-P|-t|-c] [-s SIZES] [-o ORDERS] [-N NEGATIONS] [-d DESIGNATED] [-R] "   \
    "[-O] [-b]\n"                                                                                  \
    "              [-C NAME/ARITY]... [-n FORMULA]... [-f FILE] [-r RES/MOD] [-j N] [-q] [-v] "    \
    "[--orders]\n"                                                                                 \
    "              [AXIOM...]"

const Program<MatgenLine> program{
    {"matgen", USAGE,
     "Writes every matrix with an order of the kind, a negation and a designated set\n"
     "of the kinds asked for and an implication (with -b a necessity, with -C each\n"
     "connective) under which every AXIOM is valid and every -n FORMULA is not, one\n"
     "of each isomorphism class, numbered along a linear extension of the order.\n",
     "matgen"},
    {{17, matgen_rows}, {14, HELP_ROWS<MatgenLine>}}};

namespace {

void compile(const char* text, const Matrix& header, const char* where, std::vector<Formula>& to) {
    // matgen reads no stream: what a formula lacks comes from its options.
    OperationSources sources;
    sources.negation = "-N involution, reversing or any";
    sources.necessity = "-b";
    sources.fusion = "-R";
    sources.lattice = "-o chain, lattice or distributive";
    Formula f;
    std::string error = compile_formula(text, header, f, sources);
    if (!error.empty()) {
        std::string message = "formula '" + shown_formula(text) + "' (" + where + "): " + error;
        option_fault(program.spec, message.c_str());
    }
    to.push_back(std::move(f));
}

} // namespace

int main(int argc, char** argv) {
    MatgenLine line = parse_command_line(argc, argv, program);
    const auto start = std::chrono::steady_clock::now();
    check_request(line, program.spec);
    Request& request = line.request;
    const bool lattices = request.orders != OrderKind::poset;
    Generation& g = request.g;
    if (request.orders_only &&
        (g.necessity || !g.connectives.empty() || g.negations != NegationKind::none))
        option_fault(program.spec, "--orders makes the orders alone: no -N, -b or -C");
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(g, lattices, *header);
    if (!request.orders_only) {
        for (const GivenFormula& f : given_formulas(line))
            compile(f.text.c_str(), *header, f.where.c_str(), f.must_fail ? g.refuted : g.axioms);
    } else if (!line.operands.empty() || !line.formulas.empty()) {
        option_fault(program.spec, "--orders takes no formulas");
    }
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::unique_ptr<Matrix> m = mat_initial();
    ProducedStream stream;
    GenerateRun run;
    run.low = request.low;
    run.high = request.high;
    run.orders = request.orders;
    run.orders_only = request.orders_only;
    run.threads = thread_count(line.threads);
    run.residue = line.residue;
    run.modulus = line.modulus;
    run.count = line.count;
    run.progress = !line.quiet;
    run.write = [&](const Matrix& made, long long number) {
        copy_levels(made, *m);
        if (line.mode != PrintMode::stream) {
            derive_lattice(*m);
            derive_truth(*m);
            derive_fusion(*m);
        }
        m->totread = m->totwritten = number;
        clear_label(*m);
        write_produced(stream, m, line.mode);
    };
    if (line.count)
        run.size_done = [](int n, long long matrices) {
            std::printf("%d elements: %lld matrices\n", n, matrices);
            flush_output();
        };
    const long long total = generate(g, run, *header);
    if (line.count) {
        std::printf("Total: %lld matrices\n", total);
    } else {
        std::unique_ptr<Matrix> end = mat_initial();
        *end = *header;
        end->totread = end->totwritten = total;
        write_trailer(*end, line.mode);
    }
    const int status = close_output();
    if (line.summary)
        std::fprintf(
            stderr, "matgen: %lld matrices, %.2f s\n", total,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return status;
}
