// The command line that the property selectors share.
#pragma once

// Reads -u, -p and -t (the last -p or -t wins; -u changes nothing) and returns
// the print mode: 2 by default, 1 for -p, 3 for -t. Other option letters are
// reported by the option parser and ignored, as are non-option arguments.
int selection_mode(int argc, char** argv);
