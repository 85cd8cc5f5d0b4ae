// libFuzzer target: matconv's JSON reader on any text. It must not crash,
// must answer the same for the text with blanks around it, and must refuse a
// raw control character (NUL among them) or an unknown escape in a string.
#include "convert/json_value.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether a raw control character, or an escape JSON does not have, stands
// inside a string of the text.
bool refused_in_string(const std::string& text) {
    bool inside = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (inside && c == '\\') {
            if (k + 1 < text.size() && std::strchr("\"\\/bfnrtu", text[k + 1]) == nullptr)
                return true;
            ++k;
            continue;
        }
        if (c == '"') inside = !inside;
        if (inside && c < 0x20) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json value;
    const std::string error = parse_json(text, value);
    Json spaced;
    if (parse_json(" " + text + " \t", spaced).empty() != error.empty()) std::abort();
    if (error.empty() && refused_in_string(text)) std::abort();
    return 0;
}
