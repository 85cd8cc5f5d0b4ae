#include "producer/matgen_options.h"

#include <cctype>
#include <cstring>
#include <string>

const OwnOption matgen_options[] = {
    {'s', nullptr, true, "Option -s wants SIZES: N or MIN-MAX, from 2 to 16"},
    {'o', nullptr, true, "Option -o wants chain, lattice, distributive or poset"},
    {'N', nullptr, true, "Option -N wants none, involution, reversing or any"},
    {'d', nullptr, true, "Option -d wants filter, upset, top or any"},
    {'R', nullptr, false, nullptr},
    {'O', nullptr, false, nullptr},
    {'b', nullptr, false, nullptr},
    {'C', nullptr, true,
     "Option -C wants NAME/ARITY: a name of letters, digits and _ (a letter first, 15 at "
     "most) and an arity 0, 1 or 2"},
    {0, "--orders", false, nullptr},
};
const int matgen_noptions = static_cast<int>(sizeof matgen_options / sizeof matgen_options[0]);

namespace {

// The index of `text` among the words (given in the order of the kind's
// enumeration), or -1.
int word_of(const char* text, std::initializer_list<const char*> words) {
    int k = 0;
    for (const char* w : words) {
        if (std::strcmp(text, w) == 0) return k;
        ++k;
    }
    return -1;
}

// The kind a word names, the words in the order of the kind's enumeration.
template <typename Kind>
Kind kind_of(const ProgramSpec& program, const OwnOption& o, const char* text,
             std::initializer_list<const char*> words) {
    const int k = word_of(text, words);
    if (k < 0) option_value_fault(program, o.missing, text);
    return static_cast<Kind>(k);
}

// NAME/ARITY: a name the formulas can write and the stream can carry.
bool read_connective(const char* text, Connective& c) {
    const char* slash = std::strrchr(text, '/');
    if (slash == nullptr || slash == text || slash - text > NAMELEN - 1) return false;
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
    for (const char* k = text; k < slash; ++k)
        if (std::isalnum(static_cast<unsigned char>(*k)) == 0 && *k != '_') return false;
    if (std::strlen(slash + 1) != 1 || slash[1] < '0' || slash[1] > '2') return false;
    c.name.assign(text, slash);
    c.arity = slash[1] - '0';
    // v and o are the join and the fusion.
    return c.name != "v" && c.name != "o";
}

} // namespace

Request read_request(const CommandLine& line, const ProgramSpec& program) {
    Request r;
    Generation& g = r.g;
    for (const CommandLine::OwnValue& own : line.own) {
        const OwnOption& o = *own.option;
        const char* v = own.value;
        switch (o.letter) {
        case 's':
            if (!parse_sizes(v, r.low, r.high)) option_value_fault(program, o.missing, v);
            break;
        case 'o':
            r.orders =
                kind_of<OrderKind>(program, o, v, {"chain", "lattice", "distributive", "poset"});
            break;
        case 'N':
            g.negations =
                kind_of<NegationKind>(program, o, v, {"none", "involution", "reversing", "any"});
            break;
        case 'd':
            g.designated =
                kind_of<DesignatedKind>(program, o, v, {"filter", "upset", "top", "any"});
            break;
        case 'R':
            g.residuated = true;
            break;
        case 'O':
            g.order_by_designation = true;
            break;
        case 'b':
            g.necessity = true;
            break;
        case 'C': {
            Connective c;
            if (!read_connective(v, c)) option_value_fault(program, o.missing, v);
            for (const Connective& other : g.connectives)
                if (other.name == c.name) {
                    const std::string what = "connective " + c.name + " given twice";
                    option_fault(program, what.c_str());
                }
            if (g.connectives.size() == MAXCON)
                option_fault(program, "at most 32 connectives (-C)");
            g.connectives.push_back(c);
            break;
        }
        default:
            r.orders_only = true; // --orders
        }
    }
    if (g.designated == DesignatedKind::top && r.orders == OrderKind::poset)
        option_fault(program, "-d top needs a top: give -o chain, lattice or distributive");
    return r;
}
