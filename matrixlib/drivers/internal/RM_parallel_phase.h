// The parallel phase of a selection: a reader that packs runs of matrices,
// workers that judge them, and this thread, which prints them in stream
// order.
#pragma once

#include "drivers/internal/RM_judge.h"
#include "drivers/internal/RM_pace.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM.h"

// Judges the matrices from the one in rm (read, not judged) on, on
// `threads` threads. With `may_return` the phase times its predicates and may
// hand back to a serial phase (to_serial). At the end rm's counters are
// those of the last matrix judged, as the serial driver would have them.
// After to_serial, rm holds that matrix, and the next is still to be read.
PhaseEnd parallel_phase(Input& in, Matrix& rm, const Judge& judge, PrintMode mode, int threads,
                        Pace& pace, bool may_return);
