// The suite's library for Python: a matrix record, the stream reader and
// writer, the selections' predicates, canonical keys, the homomorphism
// search and the page's drawings. The package logmatrices wraps it.
//
// Nothing here may end the interpreter: every fault the reader records is
// raised as ValueError, and the writer writes into memory that Python then
// writes out, so that a full disk is Python's OSError and not an exit.
#include "algebra/canonical.h"
#include "algebra/congruence.h"
#include "algebra/generators.h"
#include "algebra/hom_search.h"
#include "algebra/iso_select.h"
#include "convert/matconv.h"
#include "convert/matconv_ladr.h"
#include "formula/formula.h"
#include "output/RM_output.h"
#include "reader/RM_derived.h"
#include "reader/RM_input.h"
#include "record/RM_increment.h"
#include "record/RM_level_compare.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// Where a matrix was read: its stream (a token shared by the matrices of
// one reader) and, for each level of the stream's tree, how many entries of
// that level the reader had met. Between two matrices of one stream, the
// highest level whose count differs is the highest level that brought a new
// entry, from which a selection writes the later one.
constexpr int LEVELS = L_CON + MAXCON - L_SIZ;
struct ReadPlace {
    std::shared_ptr<const int> stream;
    std::array<long long, LEVELS> entries{};
};

// A matrix as Python holds it: its own copy of the record, shared by the
// objects that view it, and where it was read.
struct PyMatrix {
    std::shared_ptr<Matrix> m;
    ReadPlace place;
};

// The highest level at which b must be written after a: where its tables
// differ, or higher where the two were read with a new entry between them.
int write_level(const PyMatrix& a, const PyMatrix& b) {
    int level = highest_changed_level(*a.m, *b.m);
    if (a.place.stream && a.place.stream == b.place.stream)
        for (int l = L_SIZ; l < level; ++l)
            if (a.place.entries[static_cast<std::size_t>(l - L_SIZ)] !=
                b.place.entries[static_cast<std::size_t>(l - L_SIZ)])
                return l;
    return level;
}

// Most of a record is the tables of connectives it may not have: a copy
// takes those of its own connectives only, the rest left unset (nothing
// reads a table past ncon), in one allocation with its count.
std::shared_ptr<Matrix> copy_of(const Matrix& m) {
    std::shared_ptr<Matrix> c = std::make_shared_for_overwrite<Matrix>();
    const auto* from = reinterpret_cast<const char*>(&m);
    auto* to = reinterpret_cast<char*>(c.get());
    const std::size_t tables = offsetof(Matrix, condy);
    const std::size_t after = tables + sizeof m.condy;
    std::memcpy(to, from, tables);
    std::memcpy(to + tables, from + tables, sizeof m.condy[0] * static_cast<std::size_t>(m.ncon));
    std::memcpy(to + after, from + after, sizeof m - after);
    return c;
}

// The reader leaves the derived tables (join, meet, t, fusion) to be
// derived when a matrix is first asked for one (fus_ok -1 until then): most
// records are never asked, and they are a quarter of the time a stream
// takes to read.
constexpr int NOT_DERIVED = -1;

const Matrix& full(const PyMatrix& p) {
    if (p.m->fus_ok == NOT_DERIVED) {
        derive_lattice(*p.m);
        derive_truth(*p.m);
        derive_fusion(*p.m);
    }
    return *p.m;
}

int size_of(const PyMatrix& p) {
    return p.m->siz + 1;
}

py::array_t<int> row_array(const int* values, int n) {
    py::array_t<int> a(n);
    std::memcpy(a.mutable_data(), values, sizeof(int) * static_cast<std::size_t>(n));
    return a;
}

py::array_t<int> square_array(const int (*t)[MAXEL], int n) {
    py::array_t<int> a({n, n});
    for (int x = 0; x < n; ++x)
        std::memcpy(a.mutable_data(x, 0), t[x], sizeof(int) * static_cast<std::size_t>(n));
    return a;
}

// Text a C writer of the library writes to a FILE*, caught in memory.
template <class Write> std::string captured(Write write) {
    char* data = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    if (out == nullptr) throw std::bad_alloc();
    write(out);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

// The reader over a file, a descriptor or bytes: one matrix a step, each a
// copy the caller keeps or drops, so memory holds one record whatever the
// stream's length.
class Reader {
  public:
    static std::unique_ptr<Reader> of_path(const std::string& path) {
        auto r = std::unique_ptr<Reader>(new Reader());
        if (!input_open(r->in_, path.c_str()))
            throw py::value_error("cannot open '" + path + "': " + std::strerror(errno));
        r->start();
        return r;
    }
    static std::unique_ptr<Reader> of_bytes(const std::string& bytes) {
        auto r = std::unique_ptr<Reader>(new Reader());
        input_from_string(r->in_, bytes);
        r->start();
        return r;
    }
    static std::unique_ptr<Reader> of_fd(int fd) {
        auto r = std::unique_ptr<Reader>(new Reader());
        input_fd(r->in_, fd, 1 << 16);
        r->may_wait_ = true;
        r->start();
        return r;
    }
    ~Reader() { input_close(in_); }

    // The next matrix, or None at the end; a malformed stream raises.
    py::object next() {
        if (done_) return py::none();
        int more = 0;
        if (may_wait_) {
            // Reading from a pipe may wait for its writer: other threads run
            // meanwhile.
            py::gil_scoped_release unlocked;
            more = first_ ? newsiz(in_, *m_) : newcase(in_, *m_);
        } else {
            more = first_ ? newsiz(in_, *m_) : newcase(in_, *m_);
        }
        first_ = false;
        if (more != 1) {
            done_ = true;
            if (in_.failed) throw py::value_error(in_.error);
            return py::none();
        }
        ++m_->totread;
        std::shared_ptr<Matrix> c = copy_of(*m_);
        c->fus_ok = NOT_DERIVED;
        // Every level from the highest new one down has a new entry.
        for (int l = std::max(in_.highest_new, static_cast<int>(L_SIZ)); l < L_CON + MAXCON; ++l)
            ++place_.entries[static_cast<std::size_t>(l - L_SIZ)];
        in_.highest_new = 1 << 30;
        return py::cast(PyMatrix{std::move(c), place_});
    }

  private:
    Reader() : m_(mat_initial()) { place_.stream = std::make_shared<const int>(0); }
    void start() {
        in_.derive = false;
        m_->totread = 0;
        read_header(in_, *m_);
        if (in_.failed) throw py::value_error(in_.error);
        done_ = in_.no_header;
    }
    Input in_;
    std::unique_ptr<Matrix> m_;
    bool first_ = true;
    bool done_ = false;
    bool may_wait_ = false;
    ReadPlace place_;
};

// The stream writer into memory: each matrix is written from its
// write_level after the one before, as the programs write, and `take`
// hands over what was written so far.
class Writer {
  public:
    Writer() : printer_(new Printer()) {
        fd_ = memfd_create("logmatrices-stream", MFD_CLOEXEC);
        if (fd_ < 0) throw py::value_error(std::string("memfd_create: ") + std::strerror(errno));
        printer_->fd = fd_;
    }
    ~Writer() {
        if (fd_ >= 0) ::close(fd_);
    }
    void add(const PyMatrix& p) {
        if (finished_) throw py::value_error("the stream is finished");
        PyMatrix next{copy_of(*p.m), p.place};
        Matrix& m = *next.m;
        if (last_.m && !same_header(*last_.m, m))
            throw py::value_error("a stream holds matrices of one header: this matrix's flags or "
                                  "connectives differ from the first one's");
        m.totwritten = (last_.m ? last_.m->totwritten : 0) + 1;
        if (last_.m) copy_written_counters(*last_.m, m);
        forget_written_below(m, last_.m ? write_level(last_, next) : L_SIZ);
        increment_ok(m);
        printmat(*printer_, m, PrintMode::stream, 0, stdout);
        last_ = std::move(next);
    }
    // The end marks. A stream of no matrix is its end marks alone, as many
    // as the header of `like` (when given) has levels.
    void finish(const PyMatrix* like) {
        if (finished_) return;
        finished_ = true;
        if (last_.m) {
            write_trailer(*printer_, *last_.m, PrintMode::stream);
        } else {
            std::unique_ptr<Matrix> none = mat_initial();
            none->ncon = like != nullptr ? like->m->ncon : 0;
            write_trailer(*printer_, *none, PrintMode::stream);
        }
    }
    // What was written since the last take.
    std::string take() {
        flush_printer(*printer_);
        const off_t length = ::lseek(fd_, 0, SEEK_CUR);
        std::string out(static_cast<std::size_t>(length), '\0');
        if (length > 0 && ::pread(fd_, out.data(), out.size(), 0) != length)
            throw py::value_error(std::string("reading the stream back: ") + std::strerror(errno));
        if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
            throw py::value_error(std::string("emptying the stream: ") + std::strerror(errno));
        return out;
    }

  private:
    std::unique_ptr<Printer> printer_;
    PyMatrix last_; // the matrix written last, if any
    int fd_ = -1;
    bool finished_ = false;
};

py::object homomorphism(const PyMatrix& source, const PyMatrix& target, bool nonconstant) {
    if (!same_header(*source.m, *target.m))
        throw py::value_error("the two matrices' headers differ: no map is a homomorphism");
    int map[MAXEL];
    for (int& v : map) v = -1;
    if (find_hom(full(source), full(target), nonconstant ? HomKind::nonconstant : HomKind::any,
                 map) == 0)
        return py::none();
    std::vector<int> out(map, map + source.m->siz + 1);
    return py::cast(out);
}

py::bytes iso_key(const PyMatrix& p) {
    const IsoTables t = iso_tables(full(p));
    const CanonicalForm form = canonical_form(t);
    std::vector<std::uint8_t> key;
    renumbered_key(t, form.number, key);
    return py::bytes(reinterpret_cast<const char*>(key.data()), key.size());
}

// The matrix in the numbering isosel -C writes it in; a matrix of no
// stream, so that a writer compares its tables alone.
PyMatrix canonical_matrix(const PyMatrix& p) {
    const Matrix& m = full(p);
    const IsoTables tables = iso_tables(m);
    CanonicalForm form = canonical_form(tables);
    written_numbering(m, tables, form);
    std::shared_ptr<Matrix> out(mat_initial().release());
    renumber(m, form.number, *out);
    out->fus_ok = NOT_DERIVED;
    return PyMatrix{std::move(out), ReadPlace{}};
}

std::vector<int> canonical_numbering(const PyMatrix& p) {
    const CanonicalForm form = canonical_form(full(p));
    return std::vector<int>(form.number, form.number + form.n);
}

std::vector<int> elements_of(std::uint32_t set, int n) {
    std::vector<int> out;
    for (int x = 0; x < n; ++x)
        if ((set >> x & 1u) != 0) out.push_back(x);
    return out;
}

// The catalogue page of the matrices, as matconv --to html writes it of
// their stream, each card named by the matrix's own position.
std::string page_of(const std::vector<PyMatrix>& matrices, const std::string& name) {
    Writer writer;
    for (const PyMatrix& p : matrices) writer.add(p);
    writer.finish(nullptr);
    const std::string stream = writer.take();
    std::vector<long long> positions;
    for (const PyMatrix& p : matrices) positions.push_back(p.m->totread);
    Input in;
    input_from_string(in, stream);
    HtmlPage page;
    page.name = name.empty() ? nullptr : name.c_str();
    page.positions = &positions;
    std::string text = captured([&](FILE* out) { stream_to_html(in, page, out); });
    input_close(in);
    return text;
}

// A formula compiled against a stream's header, as tautsel compiles it.
struct PyFormula {
    Formula f;
};

PyFormula compiled(const std::string& text, const PyMatrix& header) {
    PyFormula out;
    const std::string error = compile_formula(text, *header.m, out.f);
    if (!error.empty()) throw py::value_error("formula '" + printable(text) + "': " + error);
    return out;
}

py::object counterexample(const PyFormula& f, const PyMatrix& p) {
    int falsifying[3 * NOTEVALS] = {};
    if (!defined_in(f.f, full(p)))
        throw py::value_error("an operation of the formula is not "
                              "defined everywhere in the matrix");
    if (valid_in(f.f, full(p), falsifying) != 0) return py::none();
    const int shown = std::min(f.f.nvars, 3 * NOTEVALS);
    return py::cast(std::vector<int>(falsifying, falsifying + shown));
}

} // namespace

PYBIND11_MODULE(_core, module) {
    module.doc() = "The logical matrix suite's library: records, streams, predicates, drawings.";
    module.attr("__version__") = LOGMATRICES_VERSION;
    module.attr("MAXEL") = MAXEL;

    py::class_<PyMatrix>(module, "Matrix", "One matrix of a stream, with its own tables.")
        .def_property_readonly("size", &size_of, "the number of elements")
        .def_property_readonly(
            "position", [](const PyMatrix& p) { return p.m->totread; },
            "its place in the stream it was read from, from 1")
        .def_property_readonly(
            "flags",
            [](const PyMatrix& p) { return std::vector<int>(p.m->flags, p.m->flags + NFLAGS); },
            "the seven flags of the stream header")
        .def_property_readonly(
            "connectives",
            [](const PyMatrix& p) {
                std::vector<std::pair<std::string, int>> out;
                for (int c = 0; c < p.m->ncon; ++c)
                    out.emplace_back(p.m->conname[c], p.m->conarity[c]);
                return out;
            },
            "the extra connectives as (name, arity)")
        .def_property_readonly(
            "neg",
            [](const PyMatrix& p) -> py::object {
                if (!has_neg(*p.m)) return py::none();
                return row_array(p.m->neg, size_of(p));
            },
            "the negation, or None when the header has none")
        .def_property_readonly(
            "ord", [](const PyMatrix& p) { return square_array(p.m->ord, size_of(p)); },
            "the order: ord[a][b] is 1 when a <= b")
        .def_property_readonly(
            "des", [](const PyMatrix& p) { return row_array(p.m->des, size_of(p)); },
            "the designated set: des[a] is 1 when a is designated")
        .def_property_readonly(
            "aro", [](const PyMatrix& p) { return square_array(p.m->aro, size_of(p)); },
            "the implication")
        .def_property_readonly(
            "box",
            [](const PyMatrix& p) -> py::object {
                if (!has_box(*p.m)) return py::none();
                return row_array(p.m->box, size_of(p));
            },
            "the necessity, or None when the header has none")
        .def_property_readonly(
            "join", [](const PyMatrix& p) { return square_array(full(p).join, size_of(p)); },
            "the derived join (the size where two elements have no upper bound)")
        .def_property_readonly(
            "meet", [](const PyMatrix& p) { return square_array(full(p).meet, size_of(p)); },
            "the derived meet (-1 where two elements have no lower bound)")
        .def_property_readonly(
            "fus", [](const PyMatrix& p) { return square_array(full(p).fus, size_of(p)); },
            "the derived fusion (the size where it has no value)")
        .def_property_readonly(
            "residuated", [](const PyMatrix& p) { return full(p).fus_ok != 0; },
            "whether the derived fusion residuates the implication")
        .def_property_readonly(
            "t",
            [](const PyMatrix& p) -> py::object {
                const Matrix& m = full(p);
                if (!is_element(m, m.t_elem) || m.t_ok == 0) return py::none();
                return py::cast(m.t_elem);
            },
            "the least designated element when it lies below every designated one, or None")
        .def(
            "table",
            [](const PyMatrix& p, int c) -> py::object {
                const Matrix& m = *p.m;
                if (c < 0 || c >= m.ncon) throw py::index_error("no such connective");
                if (m.conarity[c] == 0) return py::cast(m.connull[c]);
                if (m.conarity[c] == 1) return row_array(m.conmon[c], size_of(p));
                return square_array(m.condy[c], size_of(p));
            },
            "the table of connective number c: a value, a row or a square")
        .def(
            "json",
            [](const PyMatrix& p) {
                return captured([&](FILE* out) { json_matrix(full(p), out); });
            },
            "the line matconv --to json writes")
        .def(
            "ladr",
            [](const PyMatrix& p) {
                return captured([&](FILE* out) { ladr_matrix(full(p), out); });
            },
            "the interpretation matconv --to ladr writes")
        .def(
            "dot",
            [](const PyMatrix& p) {
                return captured([&](FILE* out) { dot_matrix(full(p), out); });
            },
            "the Graphviz Hasse diagram matconv --to dot writes")
        .def(
            "svg",
            [](const PyMatrix& p) -> py::object {
                std::string text;
                bool drawn = false;
                text = captured([&](FILE* out) { drawn = hasse_svg_alone(full(p), out); });
                if (!drawn) return py::none();
                return py::cast(text);
            },
            "the Hasse diagram as an SVG document, or None for an order that is no partial "
            "order")
        .def("order_fault", [](const PyMatrix& p) -> py::object {
            const char* fault = order_fault(*p.m);
            if (fault == nullptr) return py::none();
            return py::cast(std::string(fault));
        });

    py::class_<Reader>(module, "Reader", "The stream reader: one matrix a step.")
        .def_static("of_path", &Reader::of_path)
        .def_static("of_bytes", [](py::bytes b) { return Reader::of_bytes(std::string(b)); })
        .def_static("of_fd", &Reader::of_fd)
        .def("next", &Reader::next);

    py::class_<Writer>(module, "Writer", "The stream writer into memory.")
        .def(py::init<>())
        .def("add", &Writer::add)
        .def("finish", &Writer::finish, py::arg("like") = nullptr)
        .def("take", [](Writer& w) { return py::bytes(w.take()); });

    py::class_<PyFormula>(module, "Formula", "A formula compiled against a stream's header.")
        .def(
            "defined_in",
            [](const PyFormula& f, const PyMatrix& p) { return defined_in(f.f, full(p)) != 0; },
            "whether every operation it uses is defined everywhere in the matrix")
        .def(
            "valid_in",
            [](const PyFormula& f, const PyMatrix& p) {
                return valid_in(f.f, full(p), nullptr) != 0;
            },
            "whether every assignment designates it (a rule: its conclusion where its "
            "premises are; an equation: both sides equal)")
        .def("counterexample", &counterexample,
             "the first falsifying assignment (variables in order of first appearance), or None")
        .def_property_readonly("variables", [](const PyFormula& f) { return f.f.nvars; });
    module.def("compile_formula", &compiled, py::arg("text"), py::arg("header"),
               "the formula compiled against the header of the matrix given; a fault raises "
               "ValueError with tautsel's message");

    module.def(
        "is_subdirectly_irreducible", [](const PyMatrix& p) { return si(*copy_of(full(p))) != 0; },
        "kernsel's test: no two congruences generated by one pair each meet in the identity");
    module.def(
        "generators",
        [](const PyMatrix& p, bool with_t) {
            return elements_of(generator_set(full(p), with_t), size_of(p));
        },
        py::arg("m"), py::arg("with_t") = false,
        "the elements that alone (with the constants, and t with with_t) generate the "
        "algebra: seedsel keeps a matrix that has one, anchorsel one with t");
    module.def("homomorphism", &homomorphism, py::arg("source"), py::arg("target"),
               py::arg("nonconstant") = false,
               "a homomorphism from source into target as a list, or None");
    module.def("iso_key", &iso_key,
               "bytes equal for two matrices of one header exactly when they are isomorphic");
    module.def("canonical", &canonical_matrix,
               "the matrix renumbered as isosel -C writes it: canonically where the reader "
               "derives its derived tables again as they were");
    module.def("canonical_numbering", &canonical_numbering,
               "number[x]: the place of element x in the canonical numbering");
    module.def("page", &page_of, py::arg("matrices"), py::arg("name") = "",
               "the catalogue page of the matrices, as matconv --to html writes it of their "
               "stream, each card named by its matrix's position");
}
