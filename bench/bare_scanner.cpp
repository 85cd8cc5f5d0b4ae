// The baseline of the reading benchmarks: reads standard input in large blocks
// and sums every decimal integer in it, and does nothing else. A program that
// reads and writes a stream cannot be much faster than this.
#include <cstdint>
#include <cstdio>
#include <unistd.h>

int main() {
    static char buf[1 << 18];
    std::int64_t sum = 0, value = 0;
    bool in_number = false, negative = false;
    ssize_t n;
    while ((n = read(0, buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            char c = buf[i];
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                in_number = true;
            } else {
                if (in_number) sum += negative ? -value : value;
                in_number = false;
                value = 0;
                negative = c == '-';
            }
        }
    }
    if (in_number) sum += negative ? -value : value;
    std::printf("%lld\n", static_cast<long long>(sum));
    return 0;
}
