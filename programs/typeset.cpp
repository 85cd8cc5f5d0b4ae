// typeset: a matrix stream in, one LaTeX document out.
#include "RM.h"

int main() {
    selectmats(True, 3);
    return 0;
}
