// The predicate of a selection run as the phases take it, and how a phase
// ends.
#pragma once

#include "drivers/RM_select.h"
#include "record/RM.h"

// A plain predicate, or a staged one when `staged` is set.
struct Judge {
    Predicate predicate = nullptr;
    const StagedPredicate* staged = nullptr;
};

enum class PhaseEnd { ended, stopped, to_threads, to_serial };
