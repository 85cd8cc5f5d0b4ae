// matconv: matrices in and out of the formats of the field's other tools.
#include "matconv.h"
#include "RM_cmdline.h"
#include "RM_input.h"
#include "RM_output.h"
#include "matconv_foreign.h"

#include <cstdio>
#include <cstring>

#define USAGE                                                                                      \
    "usage: matconv --to ua|json|dot|ladr|text [INFILE [OUTFILE]], or matconv --from "             \
    "json|ua|ladr [INFILE [OUTFILE]]"

const ProgramSpec program{
    "matconv",
    USAGE,
    "usage: matconv --to ua|json|dot|ladr|text [INFILE [OUTFILE]]\n"
    "       matconv --from json|ua|ladr [INFILE [OUTFILE]]\n"
    "Writes every matrix of the stream as UACalc's XML algebra list (ua), JSON\n"
    "Lines (json), Graphviz Hasse diagrams of the order (dot), the interpretations\n"
    "of the LADR model finders (ladr) or every table of each matrix headed by its\n"
    "position in the stream (text); or turns JSON Lines, UACalc algebras or LADR\n"
    "interpretations back into a matrix stream.\n"
    "Options:\n"
    "  --to FORMAT   write FORMAT: ua, json, dot, ladr or text\n"
    "  --from FORMAT read FORMAT: json, ua or ladr\n" HELP_OPTIONS_USAGE FILES_USAGE
    "See matconv(1) and matrixstream(5).\n",
    OPT_CONVERT | OPT_FILES,
    -1,
    nullptr};

namespace {

void convert(const char* format) {
    enum { UA, JSON, DOT, TEXT, LADR } kind;
    if (std::strcmp(format, "ua") == 0)
        kind = UA;
    else if (std::strcmp(format, "json") == 0)
        kind = JSON;
    else if (std::strcmp(format, "dot") == 0)
        kind = DOT;
    else if (std::strcmp(format, "text") == 0)
        kind = TEXT;
    else if (std::strcmp(format, "ladr") == 0)
        kind = LADR;
    else
        option_value_fault(program, "--to wants ua, json, dot, ladr or text", format);
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    read_header(in, m);
    if (kind == UA) ua_begin(stdout);
    bool whole = true; // every algebra carries every operation the suite uses
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        if (kind == UA) whole = ua_matrix(m, stdout) && whole;
        if (kind == JSON) json_matrix(m, stdout);
        if (kind == DOT) dot_matrix(m, stdout);
        if (kind == LADR) ladr_matrix(m, stdout);
        if (kind == TEXT) {
            m.totwritten = m.totread;
            printmat(m, 4, 1, stdout);
        }
        check_output();
    }
    // The document is closed before a fault is reported, as the selection
    // programs close theirs.
    if (kind == UA) ua_end(stdout);
    if (kind == TEXT) write_trailer(m, 4);
    flush_output();
    if (!whole)
        std::fputs("matconv: some algebras lack an operation the suite uses, which has missing "
                   "values there (a missing bound); each such algebra's <desc> names it\n",
                   stderr);
    input_close(in);
    abort_if_failed(in);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    if (line.to != nullptr) {
        convert(line.to);
    } else {
        if (std::strcmp(line.from, "json") == 0)
            stream_from_json(stdin);
        else if (std::strcmp(line.from, "ua") == 0)
            stream_from_ua(stdin);
        else if (std::strcmp(line.from, "ladr") == 0)
            stream_from_ladr(stdin);
        else
            option_value_fault(program, "--from wants json, ua or ladr", line.from);
    }
    return close_output();
}
