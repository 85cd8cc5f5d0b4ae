// matcat: joins matrix streams that share one header into one stream, in the
// order given. The first matrix of each file is written from the highest
// level at which it differs from the matrix written before it, so the joined
// stream is one valid stream; -p and -r keep positions of the joined stream,
// so that one stream can be shared out among machines.
#include "cli/RM_cmdline.h"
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

const OwnOption matcat_options[] = {
    {'s', nullptr, true, "Option -s wants SIZES: N or MIN-MAX, from 2 to 16"},
    {0, "--sizes", false, nullptr},
};

const ProgramSpec program{
    "matcat",
    USAGE,
    USAGE "\n"
          "Joins matrix streams that share one header into one stream, in the order\n"
          "given, the levels written again where one file's matrices meet the next's.\n"
          "Options:\n"
          "  -c          print only the number of matrices written\n"
          "  --sizes     print only the number written of each size (\"N elements: K\n"
          "              matrices\") and the total (\"Total: K matrices\")\n"
          "  -s SIZES    only the matrices of N or MIN to MAX elements\n"
          "  -p FROM-TO  only the matrices at positions FROM to TO of the joined stream\n"
          "              (from 1)\n"
          "  -r RES/MOD  only the matrices whose position is RES modulo MOD\n" HELP_OPTIONS_USAGE
          "  FILE        a stream to read (none, or -: standard input)\n"
          "See matcat(1) and matrixstream(5).\n",
    OPT_COUNT | OPT_SPLIT | OPT_POSITIONS,
    -1,
    nullptr,
    matcat_options,
    2};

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
    const CommandLine line = parse_command_line(argc, argv, program);
    std::vector<const char*> files = line.operands;
    if (files.empty()) files.push_back("-");
    Join join{line};
    for (const CommandLine::OwnValue& own : line.own) {
        if (own.option->letter == 's' && !parse_sizes(own.value, join.low, join.high))
            option_value_fault(program, own.option->missing, own.value);
        if (own.option->letter == 0) join.by_size = true;
    }
    if (!line.count && !join.by_size) refuse_output_as_input(files);
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    for (const char* path : files)
        if (!join.read(path)) break;
    join.finish(true);
    return close_output();
}
