// The worked example streams, shared by several tests.
#pragma once

// Two-element matrices with negation and lattice flags: three matrices.
inline const char* const EXAMPLE1 = " 1 0 0 0 0 1 0\n"
                                    " 0\n"
                                    " 1\n"
                                    " 1 0\n"
                                    " 1 1 0 1\n"
                                    " 0 1\n"
                                    " 1 1 0 1\n"
                                    " 1 0 0 1\n"
                                    " -1\n"
                                    " 1 1\n"
                                    " 1 1 0 1\n"
                                    " -1 -1 -1 -1 -1\n";

// Fusion and necessity flags and one binary connective o: three matrices.
inline const char* const EXAMPLE2 = " 0 0 0 0 1 0 1\n"
                                    " 1 2 o\n"
                                    " 1\n"
                                    " 1 1 0 1\n"
                                    " 0 1\n"
                                    " 1 1 0 1\n"
                                    " 1 1\n"
                                    " 0 0 0 1\n"
                                    " 0 1 1 1\n"
                                    " -1\n"
                                    " 0 1\n"
                                    " 0 0 0 1\n"
                                    " -1 -1 -1 -1 -1 -1\n";
