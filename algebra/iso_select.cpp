/*
 * Selects matrices by isomorphism class in three stages that share one byte vector. Judging fills
 * it with a numbering and then the class key, deciding looks up the key, and printing renumbers
 * the matrix from the leading bytes. Judging captures just a flag by value, while deciding and
 * printing change the selection itself.
 */
#include "algebra/iso_select.h"

#include "algebra/canonical.h"
#include "reader/RM_derived.h"

#include <algorithm>
#include <cstdio>

void written_numbering(const Matrix& m, const IsoTables& tables, CanonicalForm& form) {
    if (!numbering_decides_derived(m, tables) || rederives_alike(m, form.number)) return;
    const CanonicalForm kept = canonical_form_rederived(m, tables);
    if (kept.n != 0) {
        form = kept;
        return;
    }
    // The identity numbering, so renumbering leaves each element in place.
    for (int x = 0; x < form.n; ++x) form.number[x] = static_cast<std::uint8_t>(x);
}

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

// What the judge leaves for the matrix: the numbering to write it in
// (MAXEL bytes), then its class's key, from the canonical numbering.
void judge_matrix(Matrix& m, std::vector<std::uint8_t>& found, bool written) {
    IsoTables tables = iso_tables(m);
    CanonicalForm form = canonical_form(tables);
    static_assert(sizeof form.number == MAXEL);
    std::vector<std::uint8_t> key;
    // The key must be built before written_numbering can replace form.number: a matrix falling
    // back to its own numbering would otherwise get a key its isomorphic copies lack.
    renumbered_key(tables, form.number, key);
    if (written) written_numbering(m, tables, form);
    found.assign(form.number, form.number + MAXEL);
    found.insert(found.end(), key.begin(), key.end());
}

} // namespace

StagedPredicate iso_predicate(IsoSelection& s) {
    StagedPredicate staged;
    const bool written = s.canonical;
    staged.judge = [written](Matrix& m, std::vector<std::uint8_t>& found) {
        judge_matrix(m, found, written);
    };
    staged.decide = [&s](Matrix& m, const std::vector<std::uint8_t>& found) {
        s.read = m.totread;
        s.key.assign(found.begin() + MAXEL, found.end());
        const long long first = find_or_add(s.classes, s.key, m.totread);
        // Zero means a new class. If matrix 5 matches matrix 2, first is 2, and 5 is kept only
        // when copies is set.
        if ((first != 0) != s.copies) return 0;
        ++s.kept;
        if (first != 0) std::snprintf(m.note, sizeof m.note, "Isomorphic to matrix %lld", first);
        return 1;
    };
    if (s.canonical)
        staged.print = [&s](Matrix& m, const std::vector<std::uint8_t>& found, PrintMode mode) {
            CanonicalForm form;
            // The vector carries no element count, so it is rebuilt here: siz 15 gives 16.
            form.n = m.siz + 1;
            std::copy(found.begin(), found.begin() + MAXEL, form.number);
            write_canonical(s.writer, m, form, mode);
        };
    return staged;
}
