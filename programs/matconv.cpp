// matconv: matrices in and out of the formats of the field's other tools.
#include "convert/matconv.h"
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "convert/matconv_foreign.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"

#include <cstdio>
#include <cstring>

struct MatconvLine : CommandLine {
    const char* to = nullptr; // --to FORMAT
    const char* from = nullptr;
    const char* pairs = nullptr;  // --pairs FILE (--to html)
    const char* labels = nullptr; // --labels FILE (--to html)
};

OptionRow<MatconvLine> word_value_row(const char* word, const char* value, const char* help,
                                      const char* fault, const char* MatconvLine::*text,
                                      bool first) {
    OptionRow<MatconvLine> r;
    r.word = word;
    r.value = value;
    r.help = help;
    r.fault = fault;
    r.text = text;
    r.first = first;
    return r;
}

const OptionRow<MatconvLine> matconv_rows[] = {
    word_value_row("--to", "FORMAT", "write FORMAT: ua, json, dot, ladr, text or html", nullptr,
                   &MatconvLine::to, true),
    word_value_row("--pairs", "FILE",
                   "with --to html: the homomorphisms that homomorphic or nonconst\n"
                   "wrote to FILE, listed on each matrix's card as links",
                   "--pairs wants a FILE", &MatconvLine::pairs, false),
    word_value_row("--labels", "FILE",
                   "with --to html: the labels of a selector's -P output of the\n"
                   "same stream, shown on each matrix's card",
                   "--labels wants a FILE", &MatconvLine::labels, false),
    word_value_row("--from", "FORMAT", "read FORMAT: json, ua or ladr", nullptr, &MatconvLine::from,
                   true),
};

const Program<MatconvLine> program{
    {"matconv",
     "usage: matconv --to ua|json|dot|ladr|text|html [--pairs FILE] [--labels FILE] [INFILE "
     "[OUTFILE]], or matconv --from json|ua|ladr [INFILE [OUTFILE]]",
     "Writes every matrix of the stream as UACalc's XML algebra list (ua), JSON\n"
     "Lines (json), Graphviz Hasse diagrams of the order (dot), the interpretations\n"
     "of the LADR model finders (ladr), every table of each matrix headed by its\n"
     "position in the stream (text), or one self-contained HTML page with a card per\n"
     "matrix, its Hasse diagram and tables, and filters (html); or turns JSON Lines,\n"
     "UACalc algebras or LADR interpretations back into a matrix stream.\n",
     "matconv", -1, nullptr, false, "takes --to FORMAT or --from FORMAT",
     "usage: matconv --to ua|json|dot|ladr|text|html [--pairs FILE] [--labels FILE] [INFILE\n"
     "       [OUTFILE]]\n"
     "       matconv --from json|ua|ladr [INFILE [OUTFILE]]"},
    {{16, matconv_rows}, {14, HELP_ROWS<MatconvLine>}, {14, FILE_ROWS<MatconvLine>}}};

namespace {

// The page holds at most so many matrices: 10,000 cards of 16 elements are
// some 40 MB, which a browser still opens and filters.
constexpr long long HTML_LIMIT = 10000;

void convert(const char* format, const char* pairs, const char* labels) {
    if (std::strcmp(format, "html") == 0) {
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        stream_to_html(pairs, labels, HTML_LIMIT, stdout);
        return;
    }
    if (pairs != nullptr || labels != nullptr)
        option_fault(program.spec, "--pairs and --labels go with --to html");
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
        option_value_fault(program.spec, "--to wants ua, json, dot, ladr, text or html", format);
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
            printmat(m, PrintMode::full, 1, stdout);
        }
        check_output();
    }
    // The document is closed before a fault is reported, as the selection
    // programs close theirs.
    if (kind == UA) ua_end(stdout);
    if (kind == TEXT) write_trailer(m, PrintMode::full);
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
    MatconvLine line = parse_command_line(argc, argv, program);
    // The pair and label files are read as well as INFILE.
    std::vector<const char*> also_read;
    if (line.pairs != nullptr) also_read.push_back(line.pairs);
    if (line.labels != nullptr) also_read.push_back(line.labels);
    open_operands(program.spec, line.operands, also_read);
    if (line.to != nullptr) {
        convert(line.to, line.pairs, line.labels);
    } else {
        if (line.pairs != nullptr || line.labels != nullptr)
            option_fault(program.spec, "--pairs and --labels go with --to html");
        if (std::strcmp(line.from, "json") == 0)
            stream_from_json(stdin);
        else if (std::strcmp(line.from, "ua") == 0)
            stream_from_ua(stdin);
        else if (std::strcmp(line.from, "ladr") == 0)
            stream_from_ladr(stdin);
        else
            option_value_fault(program.spec, "--from wants json, ua or ladr", line.from);
    }
    return close_output();
}
