// libFuzzer target: the reader and the selection driver's steps over any bytes,
// in every print mode, with every predicate. The first byte chooses the mode
// and the predicate; the rest is the stream. The driver's own loop would stop
// the process through Abort on a malformed stream, so the loop is run here by
// hand, exactly as the driver runs it, and the fault is only recorded.
#include "RM_input.h"
#include "RM_levels.h"
#include "RM_output.h"
#include "congruence.h"
#include "generators.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const Predicate predicates[] = {True, si, g1, g2};
    int mode = data[0] & 3;
    Predicate predicate = predicates[(data[0] >> 2) & 3];
    Input in;
    input_from_string(in, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = m.totwritten = 0;
    read_header(in, m);
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        clear_label(m);
        int verdict = predicate(m);
        if (verdict == -1) break;
        if (verdict == 1) {
            ++m.totwritten;
            increment_ok(m);
            printmat(m, mode, 0, stdout);
        }
    }
    write_trailer(m, mode);
    input_close(in);
    return 0;
}
