// --help and --version, answered the same way by every program before its
// option parser sees the arguments (which would read --help as -h -e -l -p).
#pragma once

// When an argument is --help, writes the usage text to standard output and
// exits with status 0; when one is --version, writes "PROGRAM VERSION" and
// exits with status 0. Otherwise returns.
void answer_help_and_version(int argc, char** argv, const char* program, const char* usage);
