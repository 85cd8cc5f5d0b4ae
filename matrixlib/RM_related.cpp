// The report line of the pair programs.
#include "RM.h"
#include "RM_output.h"

#include <cstdio>

void print_related(const Matrix& outer, const Matrix& inner, const char* label) {
    std::fprintf(stdout, "%s m%d m%d\n", label, outer.totread, inner.totread);
}
