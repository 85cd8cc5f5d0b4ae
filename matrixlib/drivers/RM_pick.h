// The picker's dialogue on the terminal: a predicate that shows the matrix
// and asks the user whether to keep it.
#pragma once

#include "record/RM.h"

// Opens /dev/tty for the answers; false when there is no terminal.
bool open_terminal();
// From now on SIGINT and SIGHUP stop the run as q does.
void stop_on_signals();
// The signal that stopped the run, or 0.
int stopped_by_signal();
// Shows the matrix and reads the answer: 1 keep (y), 0 drop (n), -1 stop (q,
// the end of the terminal's input, an interrupt or a hang-up).
int choose(Matrix& m);
