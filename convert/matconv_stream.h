// A whole stream converted: read from standard input in one format and
// written to standard output in another.
#pragma once

enum class ToFormat { ua, json, dot, text, ladr, html };
enum class FromFormat { json, ua, ladr };

// The format a word names; false for none.
bool to_format_of(const char* word, ToFormat& format);
bool from_format_of(const char* word, FromFormat& format);

// Writes every matrix of the stream on standard input in the format. The
// HTML page takes the pair and label files and the input's name, which may
// be null.
void stream_to(ToFormat format, const char* pairs, const char* labels, const char* name);
// Reads the format on standard input and writes a matrix stream.
void stream_from(FromFormat format);
