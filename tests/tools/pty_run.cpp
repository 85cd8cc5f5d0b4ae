// pty_run ANSWERS SCREEN PROGRAM [ARG...]: runs PROGRAM with a pseudo-terminal
// as its controlling terminal, standard input, output and error left as they
// are.
// ANSWERS is typed at the terminal (a backslash-n is a line end, a caret-D
// the end-of-input key, a caret-C the interrupt key, a caret-H hangs the
// terminal up: its master side is closed, as when a terminal window closes);
// everything the terminal shows is saved in SCREEN. Exits with the program's
// status. With PTY_RUN_HOLD_SIGHUP set, the program starts with SIGHUP
// blocked, so that a hang-up's signal comes as late as it can: after the
// program has seen its terminal end.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: pty_run ANSWERS SCREEN PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    std::string answers;
    for (const char* p = argv[1]; *p != 0; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            answers += '\n';
            ++p;
        } else if (p[0] == '^' && p[1] == 'D') {
            answers += '\x04';
            ++p;
        } else if (p[0] == '^' && p[1] == 'C') {
            answers += '\x03';
            ++p;
        } else if (p[0] == '^' && p[1] == 'H') {
            answers += '\x01';
            ++p;
        } else {
            answers += *p;
        }
    }
    int in = dup(0), out = dup(1), err = dup(2);
    int master;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (pid == 0) {
        // Keep the terminal open under another descriptor: with no descriptor
        // on it until the program opens /dev/tty, the parent's reads would end.
        if (dup(0) < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("TERM", "xterm", 1);
        if (std::getenv("PTY_RUN_HOLD_SIGHUP") != nullptr) {
            sigset_t hold;
            sigemptyset(&hold);
            sigaddset(&hold, SIGHUP);
            sigprocmask(SIG_BLOCK, &hold, nullptr);
        }
        execvp(argv[3], argv + 3);
        std::perror("execvp");
        _exit(127);
    }
    // Answers typed one at a time, each after the terminal has settled, as a
    // user would; the kernel keeps whatever the program has not read yet.
    FILE* screen = std::fopen(argv[2], "w");
    std::size_t next = 0;
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(master, &fds);
        timeval wait = {0, 200000};
        int ready = select(master + 1, &fds, nullptr, nullptr, &wait);
        if (ready > 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break; // EIO once the program has ended
            if (screen != nullptr) std::fwrite(buf, 1, static_cast<std::size_t>(n), screen);
        } else if (ready == 0) {
            if (next < answers.size() && answers[next] == '\x01') {
                close(master); // the hang-up
                master = -1;
                break;
            }
            if (next < answers.size()) {
                std::size_t end = answers.find_first_of("\n\x04\x03\x01", next);
                if (end != std::string::npos && answers[end] == '\x01') --end;
                end = end == std::string::npos ? answers.size() : end + 1;
                if (write(master, answers.data() + next, end - next) < 0) break;
                next = end;
            } else if (waitpid(pid, nullptr, WNOHANG) != 0) {
                break;
            }
        } else if (errno != EINTR) {
            break;
        }
    }
    if (screen != nullptr) std::fclose(screen);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
