// Helpers shared by the unit tests: running the selection driver on a string
// and capturing what it writes to standard output.
#pragma once

#include "record/RM.h"

#include <functional>
#include <string>
#include <vector>

// Runs `body` with standard output sent to a temporary file; returns the bytes.
std::string capture_stdout(const std::function<void()>& body);

// The selection driver over `stream`, with the output captured.
std::string select_string(const std::string& stream, Predicate predicate, int mode);

// Every matrix of a stream, as the reader delivers it.
std::vector<Matrix> read_all(const std::string& stream);
// How many matrices the reader delivers, holding one at a time (a record is
// some 40 KB: a long stream read whole would take hundreds of megabytes).
std::size_t count_matrices(const std::string& stream);

// The stream entries of two matrices, and their read counters, compare equal.
bool same_tables(const Matrix& a, const Matrix& b);
std::vector<long long> read_counters(const Matrix& m);

// A description as a test name: letters and digits, the rest as '_'.
std::string test_name(const std::string& what);

// Set when the tests run under AddressSanitizer, whose allocator and address
// space reservations answer first where a test would exhaust memory.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#endif
