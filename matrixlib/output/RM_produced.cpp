/*
 * Prints a produced matrix from its highest changed level and keeps it as the stream's last one,
 * against which the next call compares.
 */
#include "output/RM_output.h"
#include "record/RM_increment.h"
#include "record/RM_level_compare.h"
#include "record/RM_levels.h"

void write_produced(ProducedStream& stream, std::unique_ptr<Matrix>& m, PrintMode mode) {
    if (stream.last) copy_written_counters(*stream.last, *m);
    forget_written_below(*m, stream.last ? highest_changed_level(*stream.last, *m) : L_SIZ);
    increment_ok(*m);
    printmat(*m, mode, 0, stdout);
    if (!stream.last) stream.last = mat_initial();
    // The caller gets back the previous matrix, or the new one on the first call.
    stream.last.swap(m);
}
