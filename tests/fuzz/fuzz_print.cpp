// libFuzzer target: the printers of every family on the matrices of a stream
// decoded from the input, with a label and with singlematrix on and off; the
// first bytes choose the label's values and length.
#include "fuzz_input.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    Input in;
    int fd = open_fuzz_input(in, data + 12, size - 12);
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = m.totwritten = 0;
    read_header(in, m);
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        ++m.totwritten;
        clear_label(m);
        int nvalues = data[0] % 11;
        for (int k = 0; k < nvalues; ++k) m.note_values[k] = data[1 + k] - 128;
        if (data[11] & 1) std::snprintf(m.note, sizeof m.note, "%s", "Possible generators: ");
        standard_printer().singlematrix = (data[11] >> 1) & 1;
        printmat(m, PrintMode::plain, data[11] >> 2 & 1, stdout);
        printmat(m, PrintMode::stream, data[11] >> 3 & 1, stdout);
        printmat(m, PrintMode::tex, data[11] >> 4 & 1, stdout);
        standard_printer().singlematrix = 0;
    }
    input_close(in);
    if (fd >= 0) close(fd);
    return 0;
}
