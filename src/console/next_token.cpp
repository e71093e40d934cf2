/*
 * Escapes input bytes for quoting; the token reader feeds non-space bytes to the escaper, and both
 * share one length test.
 */
#include "console/next_token.hpp"

#include <cctype>

namespace console {
namespace {

// Checked before appending, so a four-character escape begun at length 39 goes in whole, giving
// 43.
bool is_cut(const std::string& text) { return text.size() >= shown_limit; }

} // namespace

void append_shown(std::string& text, int c)
{
    if (is_cut(text)) {
        if (!text.ends_with("..."))
            text += "...";
        return;
    }
    if (c == '"' || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
        text += static_cast<char>(c);
    } else {
        static constexpr char digits[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned>(c) & 0xffU;
        text += "\\x";
        text += digits[byte >> 4U];
        text += digits[byte & 0xfU];
    }
}

void append_rest_of_token(std::FILE* in, std::string& text)
{
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        if (std::isspace(c)) {
            std::ungetc(c, in);
            return;
        }
        // Sampled before the append: a plain 40th character only fills the text, and a 41st adds
        // the mark and ends reading.
        const bool was_cut = is_cut(text);
        append_shown(text, c);
        if (was_cut)
            return; // the "..." mark stands for the rest
    }
}

} // namespace console
