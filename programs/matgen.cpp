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
#include "producer/matgen_upper.h"
#include "record/RM.h"

#include <chrono>
#include <cstdio>
#include <memory>

#define USAGE                                                                                      \
    "usage: matgen [-u|-p|-P|-t|-c] [-s SIZES] [-o ORDERS] [-N NEGATIONS] [-d DESIGNATED]\n"       \
    "              [-I IMPLICATION] [-R] [-O] [-b] [-C NAME/ARITY]... [-n FORMULA]... [-f FILE]\n" \
    "              [-r RES/MOD] [-j N] [-q] [-v] [--orders] [AXIOM...]"

const Program<MatgenLine> program{
    {"matgen", USAGE,
     "Writes every matrix with an order of the kind, a negation and a designated set\n"
     "of the kinds asked for and an implication (with -b a necessity, with -C each\n"
     "connective) under which every AXIOM is valid and every -n FORMULA is not, one\n"
     "of each isomorphism class, numbered along a linear extension of the order.\n",
     "matgen"},
    {{17, matgen_rows}, {14, HELP_ROWS<MatgenLine>}}};

int main(int argc, char** argv) {
    MatgenLine line = parse_command_line(argc, argv, program);
    const auto start = std::chrono::steady_clock::now();
    check_request(line, program.info);
    Request& request = line.request;
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(request.g, request.orders != OrderKind::poset, *header);
    // Without axioms every table is free: a run grows fast with the size.
    const bool free = given_formulas(line).empty();
    compile_axioms(line, *header, program.info);
    if (free && !request.orders_only && !line.quiet)
        std::fputs("matgen: no axiom was given, so every matrix of the kinds asked for is "
                   "written, one of each class (-c counts them; -q hides this note)\n",
                   stderr);
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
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
    const long long total = line.count ? count_generated(request.g, run, *header)
                                       : write_generated(request.g, run, *header, line.mode);
    const int status = close_output();
    if (line.summary)
        std::fprintf(
            stderr, "matgen: %lld matrices, %.2f s\n", total,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return status;
}
