// A whole stream file read one matrix at a time, for the programs that hold
// every matrix of a file.
#include "reader/RM_input.h"

#include <cerrno>
#include <cstring>
#include <string>

long long read_stream_file(const char* path, Matrix& m, const std::function<void(Matrix&)>& each) {
    Input in;
    if (std::strcmp(path, "-") == 0) {
        input_stdin(in);
    } else if (!input_open(in, path)) {
        std::string message = "cannot open '";
        message.append(printable(path)).append("': ").append(std::strerror(errno));
        Abort_text(message.c_str());
    }
    m.totread = 0;
    read_header(in, m);
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        each(m);
    }
    input_close(in);
    abort_if_failed(in);
    return m.totread;
}
