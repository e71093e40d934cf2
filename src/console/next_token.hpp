// What stood where a value was expected, made safe to quote in a one-line
// diagnostic: control bytes and non-ASCII are escaped, and long input is cut.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace console {

inline constexpr std::size_t shown_limit = 40;

// Appends byte c (as getc returns it) in its printable form. Past
// shown_limit nothing more is kept and the text ends in "...".
void append_shown(std::string& text, int c);

// Reads the rest of the token, up to white space or the end of input, and
// appends it with append_shown. Stops reading once the text is cut.
void append_rest_of_token(std::FILE* in, std::string& text);

} // namespace console
