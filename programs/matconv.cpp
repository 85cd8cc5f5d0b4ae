// matconv: matrices in and out of the formats of the field's other tools.
#include "matconv.h"
#include "RM_help.h"
#include "RM_input.h"

#include <cstdio>
#include <cstring>

const char* const usage =
    "usage: matconv --to ua|json|dot < STREAM\n"
    "       matconv --from json < MATRICES.jsonl > STREAM\n"
    "Writes every matrix of the matrix stream on standard input as UACalc's XML\n"
    "algebra list (ua), JSON Lines (json) or Graphviz Hasse diagrams of the\n"
    "order (dot); or turns JSON Lines of matrices back into a matrix stream.\n"
    "  --help, --version\n"
    "See matconv(1).\n";

namespace {

void convert(const char* format) {
    enum { UA, JSON, DOT } kind;
    if (std::strcmp(format, "ua") == 0)
        kind = UA;
    else if (std::strcmp(format, "json") == 0)
        kind = JSON;
    else if (std::strcmp(format, "dot") == 0)
        kind = DOT;
    else
        Abort("usage: matconv --to ua|json|dot, or matconv --from json", -1);
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    read_header(in, m);
    if (kind == UA) ua_begin(stdout);
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        if (kind == UA) ua_matrix(m, stdout);
        if (kind == JSON) json_matrix(m, stdout);
        if (kind == DOT) dot_matrix(m, stdout);
    }
    // The document is closed before a fault is reported, as the selection
    // programs close theirs.
    if (kind == UA) ua_end(stdout);
    std::fflush(stdout);
    input_close(in);
    abort_if_failed(in);
}

} // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "matconv", usage);
    if (argc == 3 && std::strcmp(argv[1], "--to") == 0) {
        convert(argv[2]);
    } else if (argc == 3 && std::strcmp(argv[1], "--from") == 0 &&
               std::strcmp(argv[2], "json") == 0) {
        stream_from_json(stdin);
    } else {
        Abort("usage: matconv --to ua|json|dot, or matconv --from json", -1);
    }
    return 0;
}
