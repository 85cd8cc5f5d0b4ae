/*
 * Converts between a matrix stream and other formats, reading standard input and writing standard
 * output. A format word is first turned into an enum value, and that value picks the route. On the
 * way out, the HTML page is built from the input in one call, while the other formats share a loop
 * that reads a matrix, counts it and hands it to the format's writer. On the way in, each format
 * has its own reader on stdin. In the shared loop's route, a read failure is acted on only after
 * the output has been ended and flushed.
 */
#include "convert/matconv_stream.h"

#include "convert/matconv.h"
#include "convert/matconv_foreign.h"
#include "convert/matconv_from_ua.h"
#include "convert/matconv_ladr.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The page holds at most so many matrices: 10,000 cards of 16 elements are
// some 40 MB, which a browser still opens and filters.
constexpr long long HTML_LIMIT = 10000;

} // namespace

bool to_format_of(const char* word, ToFormat& format) {
    // The position in this list is cast to the enum, so the words must stay in the order of
    // ToFormat's enumerators: "dot" is found at 2 and gives ToFormat::dot. An unknown word leaves
    // format unchanged.
    const char* const names[] = {"ua", "json", "dot", "text", "ladr", "html"};
    for (int k = 0; k < 6; ++k)
        if (std::strcmp(word, names[k]) == 0) {
            format = static_cast<ToFormat>(k);
            return true;
        }
    return false;
}

bool from_format_of(const char* word, FromFormat& format) {
    // Same order as FromFormat, whose enumerators differ from those of ToFormat: here "json" is 0
    // and "ua" is 1.
    const char* const names[] = {"json", "ua", "ladr"};
    for (int k = 0; k < 3; ++k)
        if (std::strcmp(word, names[k]) == 0) {
            format = static_cast<FromFormat>(k);
            return true;
        }
    return false;
}

void stream_to(ToFormat format, const char* pairs, const char* labels, const char* name) {
    // Static because stdout goes on using the buffer after this function returns; setvbuf must
    // also come before any output on the stream.
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    if (format == ToFormat::html) {
        Input in;
        input_stdin(in);
        HtmlPage page;
        page.pair_file = pairs;
        page.label_file = labels;
        page.name = name;
        page.limit = HTML_LIMIT;
        stream_to_html(in, page, stdout);
        input_close(in);
        return;
    }
    Input in;
    input_stdin(in);
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    read_header(in, m);
    if (format == ToFormat::ua) ua_begin(stdout);
    bool whole = true; // every algebra carries every operation the suite uses
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        switch (format) {
        case ToFormat::ua:
            // The call stands left of && so that it runs for every matrix; the other way round,
            // the first incomplete algebra would stop all later ones from being written.
            whole = ua_matrix(m, stdout) && whole;
            break;
        case ToFormat::json:
            json_matrix(m, stdout);
            break;
        case ToFormat::dot:
            dot_matrix(m, stdout);
            break;
        case ToFormat::ladr:
            ladr_matrix(m, stdout);
            break;
        case ToFormat::text:
            m.totwritten = m.totread;
            printmat(m, PrintMode::full, 1, stdout);
            break;
        // Not reached, since HTML returned above; it keeps the switch complete over the enum.
        case ToFormat::html:
            break;
        }
        check_output();
    }
    // The document is closed before a fault is reported, as the selection
    // programs close theirs.
    if (format == ToFormat::ua) ua_end(stdout);
    if (format == ToFormat::text) {
        if (in.failed)
            write_fault_trailer(m, PrintMode::full);
        else
            write_trailer(m, PrintMode::full);
    }
    flush_output();
    if (!whole)
        std::fputs("matconv: some algebras lack an operation the suite uses, which has missing "
                   "values there (a missing bound); each such algebra's <desc> names it\n",
                   stderr);
    input_close(in);
    abort_if_failed(in);
}

void stream_from(FromFormat format) {
    switch (format) {
    case FromFormat::json:
        stream_from_json(stdin);
        break;
    case FromFormat::ua:
        stream_from_ua(stdin);
        break;
    case FromFormat::ladr:
        stream_from_ladr(stdin);
        break;
    }
}
