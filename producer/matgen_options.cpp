/*
 * Turns matgen's command line into the settings and compiled formulas that its search runs on. A
 * table of option rows parses each value into one MatgenLine, mostly into its request;
 * check_request then looks for combinations that no single row can judge, and compile_axioms
 * compiles the given formulas into the request's axioms and refuted formulas. That last step also
 * derives further laws from the axioms, and the derivation reads the flags for residuation, order,
 * designation and negation, so the options must have been read before it runs.
 */
#include "producer/matgen_options.h"

#include "cli/RM_shared_options.h"
#include "formula/formula_file.h"
#include "producer/matgen_implied_laws.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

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
bool kind_of(const char* text, std::initializer_list<const char*> words, Kind& kind) {
    // The position of the word becomes the enumerator's value, so a word list and its enumeration
    // must change together: "distributive" is third in the list for -o and is stored as value 2.
    // An unknown word gives -1, and the kind keeps what it had.
    const int k = word_of(text, words);
    if (k >= 0) kind = static_cast<Kind>(k);
    return k >= 0;
}

// Whether a name is spelt like a variable of the formulas: a lower-case
// letter other than v and o, with digits after it if any.
bool variable_like(const std::string& name) {
    // So p, x1 and q12 are like variables, while pq, x1a and v1 are not.
    if (name.empty() || name[0] < 'a' || name[0] > 'z' || name[0] == 'v' || name[0] == 'o')
        return false;
    for (std::size_t k = 1; k < name.size(); ++k)
        if (std::isdigit(static_cast<unsigned char>(name[k])) == 0) return false;
    return true;
}

// NAME/ARITY: a name the formulas can write and the stream can carry.
bool read_connective(const char* text, Connective& c) {
    // With the last slash taken, a name holding an earlier one, as in a/b/2, is refused by the
    // loop over the name's characters.
    const char* slash = std::strrchr(text, '/');
    // The slash's offset is the length of the name: 0 means there is no name, and NAMELEN - 1 is
    // the longest allowed. The fault text of -C writes that limit out as a number, so the two must
    // agree.
    if (slash == nullptr || slash == text || slash - text > NAMELEN - 1) return false;
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
    for (const char* k = text; k < slash; ++k)
        if (std::isalnum(static_cast<unsigned char>(*k)) == 0 && *k != '_') return false;
    // Exactly one character may follow the slash, so f/12 and f/ are both refused and the
    // subtraction below can only give 0, 1 or 2.
    if (std::strlen(slash + 1) != 1 || slash[1] < '0' || slash[1] > '2') return false;
    c.name.assign(text, slash);
    c.arity = slash[1] - '0';
    // v and o are the join and the fusion.
    return c.name != "v" && c.name != "o";
}

using Row = OptionRow<MatgenLine>;

// For flags whose field lies inside the request, which a single pointer to a member of MatgenLine
// cannot reach. The setter's result tells whether the option was accepted; the setters below
// return the assignment itself, which both sets the field and yields true.
Row request_flag(char letter, const char* help, bool (*set)(MatgenLine&, const char*)) {
    Row r;
    r.letter = letter;
    r.help = help;
    r.read = set;
    return r;
}

const Row rows[] = {
    value_row<MatgenLine>(
        's', nullptr, "SIZES", "the numbers of elements: N or MIN-MAX, from 2 to 16 (default 2-4)",
        SIZES_FAULT,
        [](MatgenLine& l, const char* v) { return parse_sizes(v, l.request.low, l.request.high); }),
    value_row<MatgenLine>(
        'o', nullptr, "ORDERS", "chain, lattice (the default), distributive or poset",
        "Option -o wants chain, lattice, distributive or poset",
        [](MatgenLine& l, const char* v) {
            return kind_of(v, {"chain", "lattice", "distributive", "poset"}, l.request.orders);
        }),
    value_row<MatgenLine>(
        'N', nullptr, "NEGATIONS",
        "none (the default), involution, reversing or any (every map,\n"
        "as the axioms decide)",
        "Option -N wants none, involution, reversing or any",
        [](MatgenLine& l, const char* v) {
            return kind_of(v, {"none", "involution", "reversing", "any"}, l.request.g.negations);
        }),
    value_row<MatgenLine>(
        'd', nullptr, "DESIGNATED",
        "filter (the default), upset, top, any, or maximal (the maximal\n"
        "elements)",
        "Option -d wants filter, upset, top, any or maximal",
        [](MatgenLine& l, const char* v) {
            return kind_of(v, {"filter", "upset", "top", "any", "maximal"}, l.request.g.designated);
        }),
    value_row<MatgenLine>('I', nullptr, "IMPLICATION",
                          "search (the default), or right: a -> b = b, fixed, for a class\n"
                          "without an implication of its own",
                          "Option -I wants search or right",
                          [](MatgenLine& l, const char* v) {
                              // Any other word is refused before the field is written, so a bad
                              // value leaves the earlier setting alone.
                              const bool right = std::strcmp(v, "right") == 0;
                              if (!right && std::strcmp(v, "search") != 0) return false;
                              l.request.g.fixed_implication = right;
                              return true;
                          }),
    request_flag('R', "the implication is residuated by the fusion derived from it",
                 [](MatgenLine& l, const char*) { return l.request.g.residuated = true; }),
    request_flag(
        'O', "a <= b exactly when a -> b is designated",
        [](MatgenLine& l, const char*) { return l.request.g.order_by_designation = true; }),
    request_flag('b', "a necessity too (! in the formulas)",
                 [](MatgenLine& l, const char*) { return l.request.g.necessity = true; }),
    value_row<MatgenLine>(
        'C', nullptr, "NAME/ARITY",
        "a connective too, of arity 0, 1 or 2, written NAME, NAME(A) or\n"
        "NAME(A, B) in the formulas; repeat for more",
        "Option -C wants NAME/ARITY: a name of letters, digits and _ (a letter first, 15 "
        "at most) and an arity 0, 1 or 2",
        [](MatgenLine& l, const char* v) {
            // Read into a local first, so a refused value adds nothing to the list. Repeated names
            // and the number of connectives are left to check_request, which sees the whole list.
            Connective c;
            if (!read_connective(v, c)) return false;
            l.request.g.connectives.push_back(c);
            return true;
        }),
    formula_row<MatgenLine>('n', "a formula valid in none of the matrices"),
    formula_row<MatgenLine>('f',
                            "formulas one per line; # starts a comment, \"not \" a -n formula"),
    [] {
        // The row is built and given its reader in a lambda called on the spot, since the elements
        // of the table are const once made.
        Row r = word_row<MatgenLine>("--orders",
                                     "the orders alone, each with its maximal elements designated\n"
                                     "and a -> b = b");
        r.read = [](MatgenLine& l, const char*) { return l.request.orders_only = true; };
        return r;
    }(),
    stream_row<MatgenLine>("write a matrix stream (the default)"),
    mode_row<MatgenLine>('p', PrintMode::plain, "print plain-text tables"),
    mode_row<MatgenLine>('P', PrintMode::full, "print every table of each, headed by its position"),
    mode_row<MatgenLine>('t', PrintMode::tex, "write one LaTeX document"),
    flag_row<MatgenLine>('c', &MatgenLine::count,
                         "print only \"N elements: K matrices\" for each size, and the total"),
    split_row<MatgenLine>("only the parts of the work (an order with a negation, a designated\n"
                          "set and the first choices of the search below them) whose number\n"
                          "is RES modulo MOD"),
    threads_row<MatgenLine>("search on N threads, 1 to 1024 (default: every core); the output\n"
                            "is the same"),
    flag_row<MatgenLine>('q', &MatgenLine::quiet,
                         "no progress line on a terminal's standard error"),
    flag_row<MatgenLine>('v', &MatgenLine::summary,
                         "at the end, \"matgen: K matrices, S s\" on standard error"),
};

} // namespace

// The span owns nothing; it views the table above, which lives as long as the program.
const std::span<const OptionRow<MatgenLine>> matgen_rows = rows;

void check_request(const MatgenLine& line, const ProgramInfo& program) {
    const Request& r = line.request;
    const std::vector<Connective>& cons = r.g.connectives;
    // Each connective is compared with those before it, so a repeat is found at its later place.
    // Index MAXCON is reached only when there are more than MAXCON connectives.
    for (std::size_t k = 0; k < cons.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j)
            if (cons[j].name == cons[k].name) {
                const std::string what = "connective " + cons[k].name + " given twice";
                option_fault(program, what.c_str());
            }
        if (k == MAXCON) option_fault(program, "at most 32 connectives (-C)");
    }
    // Only constants are tested: they are written as a bare name, just as a variable is, while a
    // connective of arity 1 or 2 is followed by its arguments in parentheses.
    for (const Connective& c : cons)
        if (c.arity == 0 && variable_like(c.name)) {
            const std::string what = "-C " + c.name + "/0: a constant named like a variable " +
                                     "would change what the axioms mean; give it a name " +
                                     "that is not a letter with digits";
            option_fault(program, what.c_str());
        }
    // A finite lattice has a top, and so has a chain, but a poset may have several maximal
    // elements.
    if (r.g.designated == DesignatedKind::top && r.orders == OrderKind::poset)
        option_fault(program, "-d top needs a top: give -o chain, lattice or distributive");
    if (r.orders_only &&
        (r.g.necessity || !r.g.connectives.empty() || r.g.negations != NegationKind::none))
        option_fault(program, "--orders makes the orders alone: no -N, -b or -C");
}

namespace {

void compile(const char* text, const Matrix& header, const char* where, std::vector<Formula>& to,
             const ProgramInfo& program) {
    // matgen reads no stream: what a formula lacks comes from its options.
    OperationSources sources;
    // Each text names the option that supplies the operation, so it must follow the rows above
    // when they change. The poset kind is left out for the lattice operations, as two elements of
    // a poset need not have a meet or a join.
    sources.negation = "-N involution, reversing or any";
    sources.necessity = "-b";
    sources.fusion = "-R";
    sources.lattice = "-o chain, lattice or distributive";
    sources.connective = "give it with -C";
    Formula f;
    std::string error = compile_formula(text, header, f, sources);
    if (!error.empty()) {
        std::string message = "formula '" + shown_formula(text) + "' (" + where + "): " + error;
        option_fault(program, message.c_str());
    }
    to.push_back(std::move(f));
}

} // namespace

// LatticeLaws keeps pointers to the formulas in the axioms and the implied lattice laws, and this
// function grows both vectors, so lattice_laws must be called after it.
void compile_axioms(MatgenLine& line, const Matrix& header, const ProgramInfo& program) {
    Generation& g = line.request.g;
    for (const GivenFormula& f : given_formulas(line))
        compile(f.text.c_str(), header, f.where.c_str(), f.must_fail ? g.refuted : g.axioms,
                program);
    // This goes before the lattice laws because they match what it writes. Under -R -O -d top, the
    // exchange law with (p -> q) v (q -> p) first gains p o q = q o p; prelinear_residuated then
    // finds that equation and distributivity is added. In the other order it would be missed.
    add_implied_laws(g, header);
    if (!line.request.orders_only) add_implied_lattice_laws(g, header);
    // Neither step above reads the kind of negation, so this needs only the compiled axioms. It
    // leaves the kind "any" as it is, since a map with ~~p = p need not reverse the order.
    narrow_negations_by_axioms(g);
}
