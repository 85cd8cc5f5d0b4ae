// Random well-formed matrix streams for tests and benchmarks, built as a tree of
// levels and emitted token by token, independently of the stream writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class OrderKind { lattice, poset, any };

struct GenOptions {
    std::uint64_t seed = 1;
    int min_siz = 1;
    int max_siz = 15;
    int size_entries = 4;     // entries of the size level
    int max_entries = 3;      // at most this many entries per level under one parent
    double empty_level = 0.1; // chance that a level under a parent is empty
    OrderKind order = OrderKind::lattice;
    bool wide_values = false;   // order and designated values other than 0 and 1
    bool messy_spacing = false; // tabs, runs of blanks, CRLF line ends
    bool product = false;       // direct products of two random factors where the size allows
    bool random_header = true;
    int flags[7] = {1, 0, 0, 0, 1, 1, 0}; // used when random_header is false
    std::vector<int> arities;             // likewise, with names below
    std::vector<std::string> names;
    long max_matrices = 1000; // stop opening entries once this many leaves exist
    long max_bytes = -1;      // likewise, once this much has been emitted
};

// One leaf of the tree: the tables of a matrix as the stream gives them, and its
// read counters from the negation level (when present) down.
struct GenMatrix {
    int siz = 0;
    std::vector<int> neg, ord, des, aro, box;
    std::vector<std::vector<int>> con;
    std::vector<long long> counters;
};

struct GenHeader {
    int flags[7];
    std::vector<int> arities;
    std::vector<std::string> names;
};

// Emits a stream to `out` (when not null) and returns it as text unless `out`
// is given; appends the leaves to `leaves` when not null.
std::string generate_stream(const GenOptions& options, std::vector<GenMatrix>* leaves,
                            GenHeader* header = nullptr, FILE* out = nullptr);
