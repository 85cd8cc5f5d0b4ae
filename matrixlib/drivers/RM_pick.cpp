// The picker's dialogue: each matrix shown on the terminal, the user's
// answer read from it, since standard input carries the stream.
#include "drivers/RM_pick.h"

#include "output/RM_output.h"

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

} // namespace

// Without SA_RESTART a wait for an answer returns at the signal.
void stop_on_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

namespace {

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

bool open_terminal() {
    tty = std::fopen("/dev/tty", "r");
    return tty != nullptr;
}

int stopped_by_signal() {
    return stopped_by;
}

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
