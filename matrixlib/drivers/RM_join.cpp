// Streams of one header joined into one. Within a file the reader's own
// written counters serve. At each file's first matrix the output's counters
// are forgotten below the highest level at which it differs from the last
// matrix written, so the joined stream is one valid stream.
#include "drivers/RM_join.h"

#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM.h"
#include "record/RM_increment.h"
#include "record/RM_level_compare.h"
#include "record/RM_levels.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

struct Join {
    const JoinOptions& line;
    long long of_size[MAXEL + 1] = {};
    // The record of the file being read, and that of the last file that held
    // a matrix: its tables are those of the last matrix read from it.
    std::unique_ptr<Matrix> current = mat_initial(), previous = mat_initial();
    std::unique_ptr<Matrix> header = mat_initial(); // of the first file with one
    // The written counters of the last matrix written: reading the end marks
    // after it zeroes some of them in its record.
    std::unique_ptr<Matrix> counters = mat_initial();
    std::string header_file = {};
    bool have_header = false;
    bool previous_written = false; // the last matrix read was written
    long long position = 0, written = 0;

    // What ends a complete output: the trailer of the stream, or with -c the
    // count.
    void finish() {
        if (line.by_size) {
            for (int n = 2; n <= MAXEL; ++n)
                if (of_size[n] > 0) print_size_count(n, of_size[n]);
            print_total_count(written);
            return;
        }
        if (line.count) {
            std::printf("%lld\n", written);
            return;
        }
        // The end marks follow the header (one a connective), which every
        // file shares.
        Matrix& m = *header;
        m.totread = position;
        m.totwritten = written;
        write_trailer(m, PrintMode::stream);
    }

    // A fault ends the output without its end marks, so that a reader after
    // this one sees it is incomplete; the counts are not written.
    [[noreturn]] void fail(const std::string& message) {
        flush_output();
        Abort_text(message.c_str());
    }

    // Takes the header of a file: the first gives the stream's, every other
    // must be the same. False for a file of end marks only.
    bool take_header(Input& in, Matrix& m) {
        read_header(in, m);
        if (in.failed) fail(in.error);
        if (in.no_header) return false;
        if (!have_header) {
            *header = m;
            counters->ncon = m.ncon;
            header_file = in.path;
            have_header = true;
        } else if (!same_header(*header, m)) {
            fail(printable(in.path) + ": another header than that of " + printable(header_file));
        }
        return true;
    }

    [[noreturn]] void cannot_open(const char* path) {
        const int error = errno; // before anything else can change it
        fail("cannot open '" + printable(path) + "': " + std::strerror(error));
    }

    // Every header is read before anything is written: a file that cannot be
    // opened, or has a bad or another header, fails with nothing written.
    // Standard input and what is not a regular file (a pipe) are read once,
    // in their turn.
    void check_headers(const std::vector<const char*>& files) {
        for (const char* path : files) {
            struct stat st {};
            if (std::strcmp(path, "-") == 0 || (stat(path, &st) == 0 && !S_ISREG(st.st_mode)))
                continue;
            Input in;
            if (!input_open(in, path)) cannot_open(path);
            in.derive = false;
            in.fusion = FusionUse::never;
            take_header(in, *current);
            input_close(in);
        }
    }

    bool wanted(const Matrix& m) const {
        if (position < line.first) return false;
        if (m.siz + 1 < line.low || m.siz + 1 > line.high) return false;
        return position % line.modulus == line.residue;
    }

    // The first matrix of a file after one written before. Its written
    // counters are the output's, forgotten below the highest level at which
    // it differs from the matrix written last. They are forgotten in full
    // when the last matrix read was not written, as its tables are not those
    // of the output.
    void meet_previous(Matrix& m) {
        if (written == 0) return;
        copy_written_counters(*counters, m);
        forget_written_below(m, previous_written ? highest_changed_level(*previous, m) : L_SIZ);
    }

    // Reads one file; false when the positions wanted are all written.
    bool read(const char* path) {
        Input in;
        const bool standard = std::strcmp(path, "-") == 0;
        if (standard) {
            input_stdin(in);
            in.path = "standard input";
        } else if (!input_open(in, path)) {
            cannot_open(path);
        }
        in.derive = false;
        in.fusion = FusionUse::never;
        Matrix& m = *current;
        if (!take_header(in, m)) {
            input_close(in);
            return true;
        }
        bool first = true, more_wanted = true;
        for (int more = newsiz(in, m); more == 1; more = newcase(in, m)) {
            ++position;
            if (line.last >= 0 && position > line.last) {
                more_wanted = false;
                break;
            }
            if (first) meet_previous(m);
            first = false;
            previous_written = wanted(m);
            if (!previous_written) continue;
            ++written;
            ++of_size[m.siz + 1];
            if (line.count || line.by_size) continue;
            m.totread = position;
            m.totwritten = written;
            increment_ok(m);
            printmat(m, PrintMode::stream, 0, stdout);
            copy_written_counters(m, *counters);
        }
        if (in.failed) fail(in.error);
        input_close(in);
        if (!first) current.swap(previous);
        return more_wanted;
    }
};

} // namespace

void refuse_output_as_input(const std::vector<const char*>& files) {
    struct stat output {};
    if (fstat(1, &output) != 0 || !S_ISREG(output.st_mode)) return;
    for (const char* path : files) {
        struct stat input {};
        if (std::strcmp(path, "-") == 0 ? fstat(0, &input) != 0 : stat(path, &input) != 0) continue;
        if (input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
            const std::string message =
                "'" + printable(std::strcmp(path, "-") == 0 ? "standard input" : path) +
                "' is the output: reading it would never end";
            Abort_text(message.c_str());
        }
    }
}

void join_streams(const std::vector<const char*>& files, const JoinOptions& options) {
    Join join{options};
    join.check_headers(files);
    for (const char* path : files)
        if (!join.read(path)) break;
    join.finish();
}
