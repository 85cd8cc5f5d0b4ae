// The faults of a malformed stream, recorded in the input for its message.
#pragma once

#include "reader/RM_input.h"

// Records the first fault: `what` at the level, on the line of the last
// token begun.
void input_fail(Input& in, int level, const char* what);
// The same for the bad token the scanner kept.
void input_fail_token(Input& in, int level);
