// matgen: writes matrices, one of each isomorphism class, level by level.
// So far the order level: with --orders every order of the kind asked for,
// each once, as a matrix whose other levels are fixed.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_derived.h"
#include "RM_output.h"
#include "matgen_orders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#define USAGE "usage: matgen --orders [-u|-p|-t|-c] [-s SIZES] [-o ORDERS] [-q]"

const ProgramSpec program{
    "matgen",
    USAGE,
    USAGE "\n"
          "Writes matrices, one of each isomorphism class. With --orders: every order of\n"
          "the kind on each number of elements, each once, numbered along a linear\n"
          "extension, as a matrix whose designated set is its maximal elements and\n"
          "whose implication gives its second argument.\n"
          "Options:\n"
          "  --orders    write the orders alone\n"
          "  -s SIZES    the numbers of elements: N or MIN-MAX, from 2 to 16 (default 2-4)\n"
          "  -o ORDERS   chain, lattice (the default), distributive or poset\n"
          "  -u          write a matrix stream (the default)\n"
          "  -p          print plain-text tables\n"
          "  -t          write one LaTeX document\n"
          "  -c          print only \"N elements: K matrices\" for each size, and the total\n"
          "  -q          no progress line on a terminal's standard error\n" HELP_OPTIONS_USAGE
          "See matgen(1) and matrixstream(5).\n",
    OPT_MODES | OPT_COUNT | OPT_QUIET | OPT_GENERATE,
    0,
    USAGE,
    true};

namespace {

const char* const SIZES_FAULT = "Option -s wants SIZES: N or MIN-MAX, from 2 to 16";

bool read_size(const char* text, const char* end, int& value) {
    if (text == end || end - text > 2) return false;
    value = 0;
    for (const char* c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    return value >= 2 && value <= MAXEL;
}

void read_sizes(const char* text, int& low, int& high) {
    low = 2;
    high = 4;
    if (text == nullptr) return;
    const char* end = text + std::strlen(text);
    const char* dash = std::strchr(text, '-');
    if (dash == nullptr) {
        if (!read_size(text, end, low)) option_fault(program, SIZES_FAULT);
        high = low;
        return;
    }
    if (!read_size(text, dash, low) || !read_size(dash + 1, end, high) || low > high)
        option_fault(program, SIZES_FAULT);
}

OrderKind read_orders(const char* text) {
    if (text == nullptr || std::strcmp(text, "lattice") == 0) return OrderKind::lattice;
    if (std::strcmp(text, "chain") == 0) return OrderKind::chain;
    if (std::strcmp(text, "distributive") == 0) return OrderKind::distributive;
    if (std::strcmp(text, "poset") == 0) return OrderKind::poset;
    option_fault(program, "Option -o wants chain, lattice, distributive or poset");
}

// The order as a matrix: its maximal elements designated, a -> b = b.
void fill(Matrix& m, const Order& o, bool lattices) {
    m.siz = o.n - 1;
    for (int k = 0; k < 7; ++k) m.flags[k] = 0;
    m.flags[5] = lattices ? 1 : 0;
    m.ncon = 0;
    for (int x = 0; x < o.n; ++x) {
        m.des[x] = o.above[x] == (1u << x) ? 1 : 0;
        for (int y = 0; y < o.n; ++y) {
            m.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
            m.aro[x][y] = y;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    if (!line.orders_only)
        option_fault(program, "only the order level is built so far: give --orders");
    int low, high;
    read_sizes(line.sizes, low, high);
    const OrderKind kind = read_orders(line.orders);
    const bool lattices = kind != OrderKind::poset;
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::unique_ptr<Matrix> m = mat_initial();
    ProducedStream stream;
    long long total = 0;
    for (int n = low; n <= high; ++n) {
        std::vector<Order> orders = orders_up_to_isomorphism(kind, n);
        if (line.count) {
            std::printf("%d elements: %zu matrices\n", n, orders.size());
            total += static_cast<long long>(orders.size());
            continue;
        }
        for (const Order& o : orders) {
            fill(*m, o, lattices);
            if (line.mode != 2) {
                derive_lattice(*m);
                derive_truth(*m);
                derive_fusion(*m);
            }
            m->totread = ++total;
            m->totwritten = total;
            m->note[0] = 0;
            for (int& v : m->note_values) v = -1;
            write_produced(stream, m, line.mode);
        }
    }
    if (line.count) {
        std::printf("Total: %lld matrices\n", total);
    } else {
        m->ncon = 0;
        m->totread = m->totwritten = total;
        write_trailer(*m, line.mode);
    }
    return close_output();
}
