/*
 * Replaces each byte outside 0x20 to 0x7e with '?', keeping the length.
 */
#include "record/RM.h"

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return out;
}
