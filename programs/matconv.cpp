// matconv: matrices in and out of the formats of the field's other tools.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "convert/matconv_stream.h"
#include "output/RM_output.h"

#include <cstdio>
#include <cstring>

// A null pointer means the option was not given, and main relies on that to choose the direction
// and to spot options that do not belong together.
struct MatconvLine : CommandLine {
    const char* to = nullptr; // --to FORMAT
    const char* from = nullptr;
    const char* pairs = nullptr;  // --pairs FILE (--to html)
    const char* labels = nullptr; // --labels FILE (--to html)
};

// Builds a row for an option whose value is kept as text in the member that text points to. No
// parsing function is supplied, so the row does not judge a format name; main does that later.
// first is true for the two options that choose the direction and false for the two that name
// extra files.
OptionRow<MatconvLine> word_value_row(const char* word, const char* value, const char* help,
                                      const char* fault, const char* MatconvLine::*text,
                                      bool first) {
    OptionRow<MatconvLine> r = value_row<MatconvLine>(0, word, value, help, fault, nullptr);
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

int main(int argc, char** argv) {
    MatconvLine line = parse_command_line(argc, argv, program);
    // The pair and label files are read as well as INFILE.
    std::vector<const char*> also_read;
    if (line.pairs != nullptr) also_read.push_back(line.pairs);
    if (line.labels != nullptr) also_read.push_back(line.labels);
    // The extra files are handed over with the operands, so the call knows every file the run will
    // read when it opens INFILE and OUTFILE.
    open_operands(program.info, line.operands, also_read);
    // The null test must come first, since strcmp may not be given a null pointer, and line.to is
    // null in a --from run.
    const bool html = line.to != nullptr && std::strcmp(line.to, "html") == 0;
    // A --from run has html false, so --pairs or --labels is refused there as well as with the
    // other --to formats.
    if (!html && (line.pairs != nullptr || line.labels != nullptr))
        option_fault(program.info, "--pairs and --labels go with --to html");
    // --to is tested first, so the --from branch is reached only when no --to value is present.
    if (line.to != nullptr) {
        ToFormat format = ToFormat::html;
        // The word is translated here, and one that is not known is reported together with the
        // formats that are accepted.
        if (!to_format_of(line.to, format))
            option_value_fault(program.info, "--to wants ua, json, dot, ladr, text or html",
                               line.to);
        // The page is titled by its input's name (none for standard input).
        const char* name = !line.operands.empty() && std::strcmp(line.operands[0], "-") != 0
                               ? line.operands[0]
                               : nullptr;
        // pairs, labels and name may each be null: the first two when the option is absent, the
        // name when the input is standard input. The name points into the command line and is not
        // a copy.
        stream_to(format, line.pairs, line.labels, name);
    } else {
        FromFormat format = FromFormat::json;
        if (!from_format_of(line.from, format))
            option_value_fault(program.info, "--from wants json, ua or ladr", line.from);
        // Unlike stream_to, the reading direction takes nothing but the format.
        stream_from(format);
    }
    // Both directions end here, so the exit status reflects how closing the output went.
    return close_output();
}
