#include "algebra/iso_select.h"

#include "algebra/canonical.h"
#include "reader/RM_derived.h"

#include <algorithm>
#include <cstdio>

namespace {

void write_canonical(CanonicalWriter& w, const Matrix& m, const CanonicalForm& form,
                     PrintMode mode) {
    renumber(m, form.number, *w.next);
    if (mode != PrintMode::stream) {
        derive_lattice(*w.next);
        derive_truth(*w.next);
        derive_fusion(*w.next);
    }
    write_produced(w.stream, w.next, mode);
}

// What the judge leaves for the matrix: its canonical numbering (MAXEL
// bytes), then its key.
void judge_matrix(Matrix& m, std::vector<std::uint8_t>& found) {
    IsoTables tables = iso_tables(m);
    CanonicalForm form = canonical_form(tables);
    static_assert(sizeof form.number == MAXEL);
    std::vector<std::uint8_t> key;
    renumbered_key(tables, form.number, key);
    found.assign(form.number, form.number + MAXEL);
    found.insert(found.end(), key.begin(), key.end());
}

} // namespace

StagedPredicate iso_predicate(IsoSelection& s) {
    StagedPredicate staged;
    staged.judge = judge_matrix;
    staged.decide = [&s](Matrix& m, const std::vector<std::uint8_t>& found) {
        s.read = m.totread;
        s.key.assign(found.begin() + MAXEL, found.end());
        const long long first = find_or_add(s.classes, s.key, m.totread);
        if ((first != 0) != s.copies) return 0;
        ++s.kept;
        if (first != 0) std::snprintf(m.note, sizeof m.note, "Isomorphic to matrix %lld", first);
        return 1;
    };
    if (s.canonical)
        staged.print = [&s](Matrix& m, const std::vector<std::uint8_t>& found, PrintMode mode) {
            CanonicalForm form;
            form.n = m.siz + 1;
            std::copy(found.begin(), found.begin() + MAXEL, form.number);
            write_canonical(s.writer, m, form, mode);
        };
    return staged;
}
