// matgen: writes matrices, one of each isomorphism class, level by level:
// the orders of the kind, then negations, designated sets and implications
// up to the automorphisms of the levels above, the implications searched
// under the axioms. With --orders, the orders alone, each as a matrix whose
// other levels are fixed.
#include "cli/RM_cmdline.h"
#include "formula/formula_file.h"
#include "output/RM_output.h"
#include "parallel/RM_cores.h"
#include "producer/matgen_options.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_run.h"
#include "producer/matgen_search.h"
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

const ProgramSpec program{
    "matgen",
    USAGE,
    USAGE "\n"
          "Writes every matrix with an order of the kind, a negation and a designated set\n"
          "of the kinds asked for and an implication (with -b a necessity, with -C each\n"
          "connective) under which every AXIOM is valid and every -n FORMULA is not, one\n"
          "of each isomorphism class, numbered along a linear extension of the order.\n"
          "Options:\n"
          "  -s SIZES       the numbers of elements: N or MIN-MAX, from 2 to 16 (default 2-4)\n"
          "  -o ORDERS      chain, lattice (the default), distributive or poset\n"
          "  -N NEGATIONS   none (the default), involution, reversing or any (every map,\n"
          "                 as the axioms decide)\n"
          "  -d DESIGNATED  filter (the default), upset, top or any\n"
          "  -R             the implication is residuated by the fusion derived from it\n"
          "  -O             a <= b exactly when a -> b is designated\n"
          "  -b             a necessity too (! in the formulas)\n"
          "  -C NAME/ARITY  a connective too, of arity 0, 1 or 2, written NAME, NAME(A) or\n"
          "                 NAME(A, B) in the formulas; repeat for more\n"
          "  -n FORMULA     a formula valid in none of the matrices\n"
          "  -f FILE        formulas one per line; # starts a comment, \"not \" a -n formula\n"
          "  --orders       the orders alone, each with its maximal elements designated\n"
          "                 and a -> b = b\n"
          "  -u             write a matrix stream (the default)\n"
          "  -p             print plain-text tables\n"
          "  -P             print every table of each, headed by its position\n"
          "  -t             write one LaTeX document\n"
          "  -c             print only \"N elements: K matrices\" for each size, and the total\n"
          "  -r RES/MOD     only the parts of the work (an order with a negation, a designated\n"
          "                 set and the first choices of the search below them) whose number\n"
          "                 is RES modulo MOD\n"
          "  -j N           search on N threads, 1 to 1024 (default: every core); the output\n"
          "                 is the same\n"
          "  -q             no progress line on a terminal's standard error\n"
          "  -v             at the end, \"matgen: K matrices, S s\" on standard "
          "error\n" HELP_OPTIONS_USAGE "See matgen(1) and matrixstream(5).\n",
    OPT_MODES | OPT_COUNT | OPT_QUIET | OPT_FORMULAS | OPT_THREADS | OPT_SPLIT | OPT_SUMMARY,
    -1,
    nullptr,
    matgen_options,
    matgen_noptions};

namespace {

// The orders of a size searched at a time: 4.5 MB of them.
constexpr std::size_t ORDER_BATCH = std::size_t{1} << 16;

// The order as a matrix: its maximal elements designated, a -> b = b.
void fill(Matrix& m, const Order& o, bool lattices) {
    m.siz = o.n - 1;
    for (int k = 0; k < 7; ++k) m.flags[k] = 0;
    m.flags[5] = lattices ? 1 : 0;
    m.ncon = 0;
    for (int x = 0; x < o.n; ++x) m.neg[x] = x;
    for (int x = 0; x < o.n; ++x) {
        m.des[x] = o.above[x] == (1u << x) ? 1 : 0;
        for (int y = 0; y < o.n; ++y) {
            m.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
            m.aro[x][y] = y;
        }
    }
}

// A progress line on a terminal's standard error, four times a second at
// most: the size at work, its matrices so far and the rate, the orders of
// the size done and an estimate of the time left. It is drawn from the
// matrices written and from the parts of the search finished, so that it
// moves on through a stretch that finds nothing.
class Progress {
  public:
    explicit Progress(bool wanted)
        : shown_(wanted && isatty(2) == 1), last_(std::chrono::steady_clock::now()) {}
    // The rate is of the size at work, from when it began.
    void begin(int size, std::size_t orders) {
        size_ = size;
        orders_ = orders;
        done_ = 0;
        start_ = std::chrono::steady_clock::now();
    }
    // For every matrix written: looks at the clock once in 256 matrices.
    void written(long long count) {
        if ((count & 255) == 0) beat(count);
    }
    // The orders of the size whose parts are all written.
    void orders_done(std::size_t done) { done_ = done; }
    // How many orders the size has, once they are all grown.
    void orders_of_size(std::size_t orders) { orders_ = orders; }
    void beat(long long count) {
        if (!shown_) return;
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\r%d elements: %lld matrices, %.0f a second", size_, count,
                     seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
        if (done_ > 0 && orders_ > 0)
            std::fprintf(stderr, ", %zu of %zu orders, about %.0f s left", done_, orders_,
                         seconds * static_cast<double>(orders_ - done_) /
                             static_cast<double>(done_));
        else if (done_ > 0)
            std::fprintf(stderr, ", %zu orders", done_);
        std::fputs("\033[K", stderr);
        drawn_ = true;
    }
    // Erases the line, so that what is written to the same terminal next
    // starts at the left.
    void clear() {
        if (drawn_) std::fputs("\r\033[K", stderr);
        drawn_ = false;
    }

  private:
    bool shown_, drawn_ = false;
    int size_ = 0;
    std::size_t orders_ = 0, done_ = 0;
    std::chrono::steady_clock::time_point start_, last_;
};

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
        option_fault(program, message.c_str());
    }
    to.push_back(std::move(f));
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    const auto start = std::chrono::steady_clock::now();
    Request request = read_request(line, program);
    const int low = request.low, high = request.high;
    const OrderKind kind = request.orders;
    const bool lattices = kind != OrderKind::poset;
    Generation& g = request.g;
    if (request.orders_only &&
        (g.necessity || !g.connectives.empty() || g.negations != NegationKind::none))
        option_fault(program, "--orders makes the orders alone: no -N, -b or -C");
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(g, lattices, *header);
    if (!request.orders_only) {
        for (const GivenFormula& f : given_formulas(line))
            compile(f.text.c_str(), *header, f.where.c_str(), f.must_fail ? g.refuted : g.axioms);
    } else if (!line.operands.empty() || !line.formulas.empty()) {
        option_fault(program, "--orders takes no formulas");
    }
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::unique_ptr<Matrix> m = mat_initial();
    ProducedStream stream;
    long long total = 0, of_size = 0;
    Progress progress(!line.quiet);
    auto write = [&](const Matrix& made) {
        ++total;
        ++of_size;
        progress.written(of_size);
        if (line.count) return;
        copy_levels(made, *m);
        if (line.mode != PrintMode::stream) {
            derive_lattice(*m);
            derive_truth(*m);
            derive_fusion(*m);
        }
        m->totread = m->totwritten = total;
        clear_label(*m);
        write_produced(stream, m, line.mode);
    };
    const int threads = thread_count(line.threads);
    long long parts_before = 0;
    for (int n = low; n <= high; ++n) {
        of_size = 0;
        if (request.orders_only) {
            // The orders alone are given as they are grown, never held; the
            // parts of -r are subtrees of the growth, numbered across the
            // sizes.
            progress.begin(n, 0);
            OrderWalk walk;
            walk.kind = kind;
            walk.n = n;
            walk.threads = threads;
            walk.numbered = !line.count;
            walk.residue = line.residue;
            walk.modulus = line.modulus;
            walk.parts_before = parts_before;
            std::function<void(const Order&)> visit;
            if (!line.count)
                visit = [&](const Order& o) {
                    fill(*header, o, lattices);
                    write(*header);
                };
            const WalkCount walked = walk_orders(walk, visit);
            parts_before += walked.parts;
            if (line.count) {
                total += walked.orders;
                of_size += walked.orders;
            }
        } else {
            progress.begin(n, 0);
            std::vector<Order> batch;
            SizeRun run;
            run.g = &g;
            run.header = header.get();
            run.orders = &batch;
            run.orders_in_size = ORDER_BATCH;
            run.threads = threads;
            run.residue = line.residue;
            run.modulus = line.modulus;
            run.count = line.count;
            run.write = write;
            run.counted = [&](long long k) {
                total += k;
                of_size += k;
            };
            run.beat = [&](std::size_t done) {
                progress.orders_done(done);
                progress.beat(of_size);
            };
            // The orders are grown on the threads and handed over in order;
            // the walk waits while a batch is searched.
            SizeState state;
            OrderWalk walk;
            walk.kind = kind;
            walk.n = n;
            walk.threads = threads;
            walk_orders(walk, [&](const Order& o) {
                batch.push_back(o);
                if (batch.size() < ORDER_BATCH) return;
                run_size(run, state);
                batch.clear();
            });
            progress.orders_of_size(state.orders_before + batch.size());
            if (!state.begun) run.orders_in_size = batch.size();
            run_size(run, state);
        }
        if (line.count) {
            // Each size's count is shown when the size is done.
            progress.clear();
            std::printf("%d elements: %lld matrices\n", n, of_size);
            flush_output();
        }
    }
    progress.clear();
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
