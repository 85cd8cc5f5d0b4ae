// matcat: joins matrix streams that share one header into one stream, in the
// order given. The first matrix of each file is written from the highest
// level at which it differs from the matrix written before it, so the joined
// stream is one valid stream; -p and -r keep positions of the joined stream,
// so that one stream can be shared out among machines.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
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
#include <utility>

#define USAGE "usage: matcat [-c] [--sizes] [-s SIZES] [-p FROM-TO] [-r RES/MOD] [FILE...]"

struct MatcatLine : CommandLine {
    int low = 2, high = MAXEL; // -s
    bool by_size = false;      // --sizes
};

OptionRow<MatcatLine> sizes_row() {
    OptionRow<MatcatLine> r;
    r.letter = 's';
    r.value = "SIZES";
    r.help = "only the matrices of N or MIN to MAX elements";
    r.fault = SIZES_FAULT;
    r.read = [](MatcatLine& line, const char* v) { return parse_sizes(v, line.low, line.high); };
    return r;
}

const OptionRow<MatcatLine> matcat_rows[] = {
    flag_row<MatcatLine>('c', &MatcatLine::count, "print only the number of matrices written"),
    [] {
        OptionRow<MatcatLine> r = word_row<MatcatLine>(
            "--sizes", "print only the number written of each size (\"N elements: K\n"
                       "matrices\") and the total (\"Total: K matrices\")");
        r.flag = &MatcatLine::by_size;
        return r;
    }(),
    sizes_row(),
    positions_row<MatcatLine>("only the matrices at positions FROM to TO of the joined stream\n"
                              "(from 1)"),
    split_row<MatcatLine>("only the matrices whose position is RES modulo MOD"),
};

const OptionRow<MatcatLine> matcat_files[] = {
    operand_row<MatcatLine>("FILE", "a stream to read (none, or -: standard input)"),
};

const Program<MatcatLine> program{
    {"matcat", USAGE,
     "Joins matrix streams that share one header into one stream, in the order\n"
     "given, the levels written again where one file's matrices meet the next's.\n",
     "matcat"},
    {{14, matcat_rows}, {14, HELP_ROWS<MatcatLine>}, {14, matcat_files}}};

namespace {

struct Join {
    const CommandLine& line;
    int low = 2, high = MAXEL; // -s
    bool by_size = false;      // --sizes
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

    // What ends the output: the trailer of the stream written so far, or
    // with -c the count.
    void finish(bool complete) {
        if (by_size) {
            if (!complete) return;
            for (int n = 2; n <= MAXEL; ++n)
                if (of_size[n] > 0) std::printf("%d elements: %lld matrices\n", n, of_size[n]);
            std::printf("Total: %lld matrices\n", written);
            return;
        }
        if (line.count) {
            if (complete) std::printf("%lld\n", written);
            return;
        }
        // The end marks follow the header (one a connective), which every
        // file shares; the record of the last file read may not be filled
        // yet when the fault is in the first file.
        Matrix& m = *header;
        m.totread = position;
        m.totwritten = written;
        write_trailer(m, PrintMode::stream);
    }

    [[noreturn]] void fail(const std::string& message) {
        finish(false);
        flush_output();
        Abort_text(message.c_str());
    }

    bool wanted(const Matrix& m) const {
        if (position < line.first) return false;
        if (m.siz + 1 < low || m.siz + 1 > high) return false;
        return position % line.modulus == line.residue;
    }

    // The first matrix of a file after one written before: its written
    // counters are the output's, forgotten below the highest level at which
    // it differs from the matrix written last (in full when the last matrix
    // read was not written, as its tables are not those of the output).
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
            const int error = errno; // before anything else can change it
            fail("cannot open '" + printable(path) + "': " + std::strerror(error));
        }
        in.derive = false;
        in.fusion = FusionUse::never;
        Matrix& m = *current;
        read_header(in, m);
        if (in.failed) fail(in.error);
        if (in.no_header) {
            input_close(in);
            return true;
        }
        if (!have_header) {
            *header = m;
            counters->ncon = m.ncon;
            header_file = in.path;
            have_header = true;
        } else if (!same_header(*header, m)) {
            fail(printable(in.path) + ": another header than that of " + printable(header_file));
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
            if (line.count || by_size) continue;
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

// A file to read that is the output itself would be read while it grows.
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

} // namespace

int main(int argc, char** argv) {
    const MatcatLine line = parse_command_line(argc, argv, program);
    std::vector<const char*> files = line.operands;
    if (files.empty()) files.push_back("-");
    Join join{line};
    join.low = line.low;
    join.high = line.high;
    join.by_size = line.by_size;
    if (!line.count && !join.by_size) refuse_output_as_input(files);
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    for (const char* path : files)
        if (!join.read(path)) break;
    join.finish(true);
    return close_output();
}
