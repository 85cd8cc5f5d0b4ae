// The one fatal exit of the suite. Standard output is flushed by exit(), so
// everything written before the fault reaches the reader of the output.
#include "RM.h"

#include <cstdio>
#include <cstdlib>

namespace {

void banner() {
    std::fputs("\n\n Aborting on detection of an error\n ", stderr);
}

} // namespace

void Abort(const char* message, int value) {
    banner();
    if (value == -1) {
        std::fputs(message, stderr);
    } else {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
        std::fprintf(stderr, message, value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    }
    std::fputc('\n', stderr);
    std::exit(1);
}

void Abort_text(const char* text) {
    banner();
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::exit(1);
}
