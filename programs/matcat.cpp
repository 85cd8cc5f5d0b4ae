// matcat: joins matrix streams that share one header into one stream, in the
// order given. -p and -r keep positions of the joined stream, so that one
// stream can be shared out among machines.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_join.h"
#include "output/RM_output.h"
#include "record/RM.h"

#include <cstdio>
#include <vector>

#define USAGE "usage: matcat [-c] [--sizes] [-s SIZES] [-p FROM-TO] [-r RES/MOD] [FILE...]"

struct MatcatLine : CommandLine {
    // Both ends are inclusive. These values stand when -s is absent, and they are handed to the
    // join in that case too.
    int low = 2, high = MAXEL; // -s
    bool by_size = false;      // --sizes
};

// One SIZES argument fills two fields, so the row carries a function that passes both to
// parse_sizes instead of pointing at a single member.
OptionRow<MatcatLine> sizes_row() {
    return value_row<MatcatLine>(
        's', nullptr, "SIZES", "only the matrices of N or MIN to MAX elements", SIZES_FAULT,
        [](MatcatLine& line, const char* v) { return parse_sizes(v, line.low, line.high); });
}

const OptionRow<MatcatLine> matcat_rows[] = {
    flag_row<MatcatLine>('c', &MatcatLine::count, "print only the number of matrices written"),
    [] {
        // word_row is given no field here, so the row is built by a lambda called on the spot,
        // which sets the flag before the row enters the constant table.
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

int main(int argc, char** argv) {
    const MatcatLine line = parse_command_line(argc, argv, program);
    std::vector<const char*> files = line.operands;
    // Without operands the list becomes the single name for standard input, so join_streams is
    // always given at least one name.
    if (files.empty()) files.push_back("-");
    JoinOptions options;
    options.low = line.low;
    options.high = line.high;
    options.first = line.first;
    options.last = line.last;
    options.residue = line.residue;
    options.modulus = line.modulus;
    options.count = line.count;
    options.by_size = line.by_size;
    // With -c or --sizes only counts are printed, no matrices, so the check of the output against
    // the inputs is skipped.
    if (!line.count && !line.by_size) refuse_output_as_input(files);
    // The buffer is static because stdout may still use it after main returns, until the stream is
    // closed at exit. setvbuf has to come before the first write.
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    join_streams(files, options);
    // The result of closing the output is the exit status, so it has to come after the join.
    return close_output();
}
