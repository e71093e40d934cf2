// What stood where a value was expected, made safe to quote in a one-line
// diagnostic: quotes, backslashes, control bytes and non-ASCII are escaped,
// and long input is cut. It lives in a fixed buffer, so refusing an input
// allocates nothing.
#pragma once

#include <cstddef>
#include <cstdio>

namespace console {

inline constexpr std::size_t shown_limit = 40;

struct shown_text {
    // Just below the limit one more byte may still add a four-byte escape
    // (\xNN); then comes the "..." of the cut and the terminating NUL.
    char text[shown_limit + 3 + 3 + 1] = {};
    std::size_t size = 0;
    bool cut = false; // the input went on past what is kept
};

// Appends byte c (as getc returns it) in its printable form. A byte that
// comes once the text holds shown_limit characters cuts it: the text then
// ends in "..." and nothing more is kept.
void append_shown(shown_text& shown, int c);

// Reads the rest of the token, up to white space or the end of input, and
// appends it with append_shown. Stops reading once the text is cut, and
// gives back the byte that cut it, as it gives back the white space.
void append_rest_of_token(std::FILE* in, shown_text& shown);

} // namespace console
