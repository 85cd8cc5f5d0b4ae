// A small JSON reader for one line of JSON Lines: objects, arrays, numbers,
// strings, true, false and null.
#pragma once

#include <map>
#include <string>
#include <vector>

struct Json {
    enum Kind { null, boolean, number, string, array, object } kind = null;
    double num = 0;
    bool truth = false;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json* get(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    }
};

// Parses the text; returns an empty string or a message with the column.
std::string parse_json(const std::string& text, Json& out);
