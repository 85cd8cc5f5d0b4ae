// The relations: the same header shape, a size condition, then a search from
// the empty map. The record driver unpacks both matrices of every pair.
#include "relations.h"

#include "algebra/hom_search.h"
#include "drivers/RM_pack.h"
#include "reader/RM_input.h"

#include <memory>

// Answers whether one matrix maps into another in a given way, for a single pair or for a whole
// file. The relations reject pairs on header shape and size before handing an empty map to
// find_hom. The file driver packs the matrices once, then gives run_pair_rows a factory whose
// blocks unpack pairs and fill one result row per outer matrix.
int homomorphism(const Matrix& source, const Matrix& target, int* map) {
    return find_hom(source, target, HomKind::any, map);
}

int nt_homomorphism(const Matrix& source, const Matrix& target, int* map) {
    return find_hom(source, target, HomKind::nonconstant, map);
}

int mapped_onto(const Matrix& source, const Matrix& target, int* map) {
    return find_hom(source, target, HomKind::onto, map);
}

int injected_into(const Matrix& source, const Matrix& target, int* map) {
    return find_hom(source, target, HomKind::injective, map);
}

namespace {

// Every matrix of the file, packed in memory.
PackedFile read_pair_file(const char* path) {
    PackedFile file;
    std::unique_ptr<Matrix> m = mat_initial();
    read_stream_file(path, *m, [&](Matrix& read) { pack_matrix(file, read); });
    // Copied after the read, so the header holds what reading left in m.
    file.header = mat_initial();
    *file.header = *m;
    return file;
}

enum class Size { any, not_smaller, not_larger };

int relate(const Matrix& s, const Matrix& t, int (*search)(const Matrix&, const Matrix&, int*),
           Size size) {
    for (int k = 0; k < 7; ++k)
        if (s.flags[k] != t.flags[k]) return 0;
    if (s.ncon != t.ncon) return 0;
    // Too few source elements cannot cover the target: s.siz 1 against t.siz 2 is two elements for
    // three.
    if (size == Size::not_smaller && s.siz < t.siz) return 0;
    if (size == Size::not_larger && s.siz > t.siz) return 0;
    int map[MAXEL];
    for (int& e : map) e = -1;
    return search(s, t, map);
}

} // namespace

int homo(Matrix& source, Matrix& target) {
    return relate(source, target, homomorphism, Size::any);
}

int nt_homo(Matrix& source, Matrix& target) {
    return relate(source, target, nt_homomorphism, Size::any);
}

int epimorphic_image(Matrix& source, Matrix& target) {
    return relate(source, target, mapped_onto, Size::not_smaller);
}

int embedding(Matrix& source, Matrix& target) {
    return relate(source, target, injected_into, Size::not_larger);
}

void relate_records(Relation relation, const char* path, const char* label,
                    const PairOptions& options) {
    PackedFile file = read_pair_file(path);
    std::size_t n = file.start.size();
    run_pair_rows(
        n,
        [&]() -> BlockFn {
            // Each factory call makes its own two matrices, so blocks from different calls do not
            // overwrite each other's. Shared pointers keep the closure copyable; file is held by
            // reference and must outlive it.
            std::shared_ptr<Matrix> outer = mat_initial(), inner = mat_initial();
            unpack_header(file, *outer);
            unpack_header(file, *inner);
            return [&file, relation, n, outer, inner](const std::size_t* rows, std::size_t count,
                                                      std::vector<signed char>* results) {
                for (std::size_t r = 0; r < count; ++r) {
                    // Zeros first, so columns not reached after a stop read as unrelated.
                    results[r].assign(n, 0);
                    // Unpacked once per row and reused for n inner matrices, so a relation that
                    // changes its outer argument would affect the later columns.
                    unpack_matrix(file, rows[r], *outer);
                    clear_label(*outer);
                    for (std::size_t j = 0; j < n; ++j) {
                        unpack_matrix(file, j, *inner);
                        clear_label(*inner);
                        int found = relation(*outer, *inner);
                        results[r][j] = static_cast<signed char>(found == 1    ? 1
                                                                 : found == -1 ? -1
                                                                               : 0);
                        // Ends the whole block, leaving the results of its later rows unassigned.
                        if (found == -1) return;
                    }
                }
            };
        },
        label, options);
}
