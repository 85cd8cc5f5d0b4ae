// Messages for a malformed stream. They name the line and the level, and show
// text from the input only with unprintable bytes replaced, so that a stream
// cannot put control sequences on the user's terminal.
#include "reader/internal/RM_input_errors.h"
#include "reader/internal/RM_feed.h"

#include "record/RM_levels.h"

#include <cstdio>
#include <string>

namespace {

std::string level_name(int level) {
    switch (level) {
    case L_HEADER:
        return "header";
    case L_SIZ:
        return "size level";
    case L_NEG:
        return "negation level";
    case L_ORD:
        return "order level";
    case L_DES:
        return "designated level";
    case L_ARO:
        return "implication level";
    case L_BOX:
        return "necessity level";
    default:
        return "level of connective " + std::to_string(level - L_CON);
    }
}

} // namespace

void input_fail(Input& in, int level, const char* what) {
    if (in.failed) return;
    in.failed = true;
    if (in.feed != nullptr) feed_token_line(in);
    std::string text;
    if (!in.path.empty()) text.append(printable(in.path)).append(": ");
    text.append("line ").append(std::to_string(in.token_line)).append(", ");
    text.append(level_name(level)).append(": ").append(what);
    in.error = text;
}

void input_fail_token(Input& in, int level) {
    std::string what(1, '\'');
    what.append(printable(in.token));
    what.append(in.too_big ? "' is too large for an int" : "' is not an integer");
    input_fail(in, level, what.c_str());
}

void abort_if_failed(const Input& in) {
    if (in.failed) Abort_text(in.error.c_str());
}
