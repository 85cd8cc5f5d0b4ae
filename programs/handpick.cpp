// handpick: shows each matrix of standard input on the terminal and writes the
// ones the user keeps to standard output as a matrix stream.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "record/RM.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <signal.h>

namespace {

// The terminal the answers come from; standard input carries the stream.
FILE* tty = nullptr;

// SIGINT or SIGHUP, once one has come: the user stops, as with q.
volatile std::sig_atomic_t stopped_by = 0;

extern "C" void on_stop(int signal) {
    stopped_by = signal;
}

// Without SA_RESTART a wait for an answer returns at the signal.
void stop_on_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Whether the terminal has been hung up: its read ends as a typed end of
// input does, and the SIGHUP may come only after it, so the terminal's own
// state tells the two apart.
bool hung_up(FILE* terminal) {
    if (std::ferror(terminal) != 0 && errno == EIO) return true;
    struct pollfd p {};
    p.fd = fileno(terminal);
    p.events = POLLIN;
    return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

} // namespace

// y keeps the matrix, n drops it, q stops, in either case; every other
// character is skipped. The end of the terminal's input, an error on it, an
// interrupt or a hang-up count as q, so that a closed terminal never leaves
// the program waiting. The matrices kept so far are written out before each
// question, so that none is lost whatever ends the run.
int choose(Matrix& m) {
    flush_output();
    if (stopped_by != 0) return -1;
    displaymat(m, "Keep this matrix?  (y/n/q).....");
    for (;;) {
        if (stopped_by != 0) return -1;
        int c = std::fgetc(tty);
        switch (c) {
        case 'y':
        case 'Y':
            return 1;
        case 'n':
        case 'N':
            return 0;
        case 'q':
        case 'Q':
            return -1;
        case EOF:
            if (stopped_by == 0 && hung_up(tty)) stopped_by = SIGHUP;
            return -1;
        default:
            break;
        }
    }
}

#define USAGE "usage: handpick [INFILE [OUTFILE]]"

// The operands are opened only once the terminal is: no -files here.
const Program<CommandLine> program{
    {"handpick", USAGE,
     "Shows each matrix of the stream on the terminal and asks \"Keep this matrix?\n"
     "(y/n/q)\"; y keeps it, n drops it, q (or the end of the terminal's input, an\n"
     "interrupt, a hang-up) stops; Y, N and Q as well. The kept matrices are written\n"
     "as a matrix stream, each as soon as it is kept. Needs a terminal (/dev/tty).\n",
     "handpick"},
    {{14, HELP_ROWS<CommandLine>}, {14, FILE_ROWS<CommandLine>}}};

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    // The terminal first: without one nothing is opened, and an OUTFILE is
    // left as it was.
    tty = std::fopen("/dev/tty", "r");
    if (tty == nullptr) Abort("needs a terminal for its answers: cannot open /dev/tty", -1);
    open_operands(program.spec, line.operands);
    stop_on_signals();
    selectmats(choose, PrintMode::stream);
    int status = close_output();
    // Stopped by the terminal: the kept matrices and the trailer are out, and
    // the status says the run was interrupted, 128 and the signal's number.
    return stopped_by != 0 ? 128 + stopped_by : status;
}
