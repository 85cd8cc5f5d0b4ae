// The report line of the pair programs, "%s m%d m%d\n", formatted by hand:
// a pair run may print millions of them.
#include "output/RM_output.h"
#include "record/RM.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Digits come out lowest first and are copied back in reverse: 305 is gathered as 5, 0, 3. The do
// loop makes zero print as "0". Returns the position after the last digit and writes no
// terminator.
char* put_uint(char* p, unsigned long long v) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *p++ = digits[--n];
    return p;
}

} // namespace

void format_related(const char* label, unsigned long long outer, unsigned long long inner,
                    std::string& out) {
    out.append(label);
    // Two numbers of at most 20 digits and five fixed characters need 45 bytes. The label goes
    // straight into out, so its length does not matter here.
    char line[64];
    char* p = line;
    *p++ = ' ';
    *p++ = 'm';
    p = put_uint(p, outer);
    *p++ = ' ';
    *p++ = 'm';
    p = put_uint(p, inner);
    *p++ = '\n';
    out.append(line, static_cast<std::size_t>(p - line));
}

void print_related(const Matrix& outer, const Matrix& inner, const char* label) {
    std::string line;
    format_related(label, static_cast<unsigned long long>(outer.totread),
                   static_cast<unsigned long long>(inner.totread), line);
    // A short count means that stdio could not take the whole line, which ends the run.
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) Abort_write(errno);
}
