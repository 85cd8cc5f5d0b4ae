// libFuzzer target: the reader and the selection driver's steps over any bytes,
// in every print mode, with every predicate. The first byte chooses the mode
// and the predicate; the rest is the stream. The driver's loop runs without
// its last step, which would stop the process through Abort on a malformed
// stream.
#include "algebra/congruence.h"
#include "algebra/generators.h"
#include "drivers/RM_select.h"
#include "drivers/internal/RM_select_serial.h"
#include "fuzz_input.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"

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
    int fd = open_fuzz_input(in, data + 1, size - 1);
    select_loop(in, predicate, static_cast<PrintMode>(mode));
    input_close(in);
    if (fd >= 0) close(fd);
    return 0;
}
