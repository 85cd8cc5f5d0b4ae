/*
 * Wraps the selection driver and the reader so that a test can pass a string and get back text,
 * matrices or a count. select_string runs the driver inside capture_stdout, which points
 * descriptor 1 at a temporary file for the duration. read_all and count_matrices share one order
 * of calls: open the input, read the header, newsiz for the first matrix, newcase until the answer
 * is no longer 1, then close.
 */
#include "support.h"

#include "drivers/RM_select.h"
#include "drivers/internal/RM_select_serial.h"
#include "reader/RM_input.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

std::string capture_stdout(const std::function<void()>& body) {
    // Text buffered earlier must leave before the switch, or it would land in the captured output.
    std::fflush(stdout);
    FILE* tmp = std::tmpfile();
    int saved = dup(1);
    dup2(fileno(tmp), 1);
    body();
    // Flushed while descriptor 1 is still the temporary file; later, the rest would go to the real
    // output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    // The duplicated descriptor shares its file offset with tmp, which now stands at the end of
    // what was written.
    std::rewind(tmp);
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
    std::fclose(tmp);
    return out;
}

std::string select_string(const std::string& stream, Predicate predicate, int mode) {
    return capture_stdout([&] {
        Input in;
        input_from_string(in, stream);
        select_from(in, predicate, static_cast<PrintMode>(mode));
        input_close(in);
    });
}

std::vector<Matrix> read_all(const std::string& stream) {
    std::vector<Matrix> out;
    Input in;
    input_from_string(in, stream);
    auto m = mat_initial();
    read_header(in, *m);
    // A header that failed to read yields an empty list.
    int more = in.failed ? 0 : newsiz(in, *m);
    while (more == 1) {
        // Copied before newcase, which fills the same record again.
        out.push_back(*m);
        more = newcase(in, *m);
    }
    input_close(in);
    return out;
}

std::size_t count_matrices(const std::string& stream) {
    std::size_t count = 0;
    Input in;
    input_from_string(in, stream);
    auto m = mat_initial();
    read_header(in, *m);
    for (int more = in.failed ? 0 : newsiz(in, *m); more == 1; more = newcase(in, *m)) ++count;
    input_close(in);
    return count;
}

std::vector<long long> read_counters(const Matrix& m) {
    std::vector<long long> c;
    // Counters run from the outermost level inwards, and an absent level takes no slot, so two
    // lists compare sensibly only for matrices with the same levels.
    if (has_neg(m)) c.push_back(m.negno_in);
    c.push_back(m.ordno_in);
    c.push_back(m.desno_in);
    c.push_back(m.matno_in);
    if (has_box(m)) c.push_back(m.boxno_in);
    for (int i = 0; i < m.ncon; ++i) c.push_back(m.plusno_in[i]);
    return c;
}

bool same_tables(const Matrix& a, const Matrix& b) {
    if (a.siz != b.siz || a.ncon != b.ncon) return false;
    // siz is the largest element, not their number: siz 1 means two elements and tables of four
    // entries.
    int n = a.siz + 1;
    for (int i = 0; i < n; ++i) {
        if (has_neg(a) && a.neg[i] != b.neg[i]) return false;
        if (has_box(a) && a.box[i] != b.box[i]) return false;
        if (a.des[i] != b.des[i]) return false;
        for (int j = 0; j < n; ++j)
            if (a.ord[i][j] != b.ord[i][j] || a.aro[i][j] != b.aro[i][j]) return false;
    }
    for (int c = 0; c < a.ncon; ++c) {
        switch (a.conarity[c]) {
        case 0:
            if (a.connull[c] != b.connull[c]) return false;
            break;
        case 1:
            for (int i = 0; i < n; ++i)
                if (a.conmon[c][i] != b.conmon[c][i]) return false;
            break;
        default:
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (a.condy[c][i][j] != b.condy[c][i][j]) return false;
        }
    }
    return true;
}

std::string test_name(const std::string& what) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values. Different texts can give
    // one name: a-b and a+b both become a_b.
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return name.empty() ? "none" : name;
}
