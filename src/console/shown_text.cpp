// Escaping and cutting what the user typed, for quoting in a diagnostic.
#include "console/shown_text.hpp"

#include <cctype>

namespace console {
namespace {

// Checks no bounds itself: append_shown calls it with size at most 39 for a byte and at most 43
// for the dots, so the last NUL lands at index 46, the end of the buffer.
void put(shown_text& shown, const char* piece)
{
    for (; *piece != '\0'; ++piece)
        shown.text[shown.size++] = *piece;
    shown.text[shown.size] = '\0';
}

} // namespace

void append_shown(shown_text& shown, int c)
{
    if (shown.cut)
        return;
    // Tested before the byte is added, so exactly 40 plain characters stay whole and only a 41st
    // brings the dots.
    if (shown.size >= shown_limit) {
        put(shown, "...");
        shown.cut = true;
        return;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
        const char escaped[] = {'\\', static_cast<char>(byte), '\0'};
        put(shown, escaped);
    } else if (byte >= 0x20 && byte < 0x7f) { // DEL, 0x7f, is escaped
        const char plain[] = {static_cast<char>(byte), '\0'};
        put(shown, plain);
    } else {
        static constexpr char digits[] = "0123456789abcdef";
        // High nibble first and both digits kept, so a newline, 0x0a, shows as \x0a.
        const char escaped[] = {'\\', 'x', digits[byte >> 4U], digits[byte & 0xfU], '\0'};
        put(shown, escaped);
    }
}

void append_rest_of_token(std::FILE* in, shown_text& shown)
{
    if (shown.cut)
        return; // the "..." mark already stands for the rest
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        // White space ends the token, and the byte that cuts the quote is
        // not part of what it shows: either is given back, so a file's next
        // reader starts just after what the message quotes.
        if (!std::isspace(c))
            append_shown(shown, c);
        if (std::isspace(c) || shown.cut) {
            std::ungetc(c, in);
            return;
        }
    }
}

} // namespace console
