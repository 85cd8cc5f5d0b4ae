// The one fatal exit of the suite. Standard output is flushed by exit(), so
// everything written before the fault reaches the reader of the output.
#include "record/RM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set once by the command line, before anything is read or written.
const char* name_of_program = nullptr;
const char* name_of_input = "standard input";

// The banner, then the program's name, so that a failure in a pipeline says
// which program failed.
void banner() {
    std::fputs("\n\n Aborting on detection of an error\n ", stderr);
    if (name_of_program != nullptr) {
        std::fputs(name_of_program, stderr);
        std::fputs(": ", stderr);
    }
}

} // namespace

void set_program_name(const char* name) {
    name_of_program = name;
}

void set_input_name(const char* name) {
    name_of_input = name;
}

const char* input_name() {
    return name_of_input;
}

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

void Abort_write(int error) {
    banner();
    std::fputs("write error: ", stderr);
    std::fputs(std::strerror(error != 0 ? error : EIO), stderr);
    std::fputc('\n', stderr);
    // What is still buffered for standard output cannot be written either;
    // exit() would try again.
    std::_Exit(1);
}
