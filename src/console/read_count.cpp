// Reading the count by hand, so that a value outside 32 bits is refused.
#include "console/reading.hpp"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace console {
namespace {

// A read error outranks whatever the text looked like.
reading<std::int32_t> fail(std::FILE* in, read_fault fault, const shown_text& found)
{
    reading<std::int32_t> r;
    if (std::ferror(in)) {
        r.fault = read_fault::read_error;
        r.error = errno;
    } else {
        r.fault = fault;
        r.found = found;
    }
    return r;
}

reading<std::int32_t> out_of_range(std::FILE* in, const shown_text& found, std::uint64_t zeros)
{
    auto r = fail(in, read_fault::out_of_range, found);
    if (r.fault == read_fault::out_of_range)
        r.leading_zeros = zeros;
    return r;
}

} // namespace

// The count is parsed by hand because "%d" is undefined for values that do
// not fit an int, and glibc silently wraps them (4294967297 reads as 1).
reading<std::int32_t> read_count(std::FILE* in)
{
    errno = 0;
    int c = std::getc(in);
    while (c != EOF && std::isspace(c))
        c = std::getc(in);
    if (c == EOF)
        return fail(in, read_fault::ended, {});

    shown_text text;
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        append_shown(text, c);
        c = std::getc(in);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) {
            std::ungetc(c, in);
            append_rest_of_token(in, text);
        }
        return fail(in, read_fault::not_a_number, text);
    }

    // Leading zeros change nothing but the quote's room, which they would
    // fill with no digit that says why a count was refused: they are
    // counted instead.
    std::uint64_t zeros = 0;
    for (; c == '0'; c = std::getc(in))
        ++zeros;

    // The magnitude is kept only while it can still fit; further digits are
    // consumed up to the cut, so that the whole number is refused, not a
    // prefix of it.
    constexpr std::int64_t most_negative = -std::int64_t{std::numeric_limits<std::int32_t>::min()};
    constexpr std::int64_t most_positive = std::numeric_limits<std::int32_t>::max();
    const std::int64_t limit = negative ? most_negative : most_positive;
    std::int64_t magnitude = 0;
    bool fits = true;
    for (; c != EOF && std::isdigit(c); c = std::getc(in)) {
        append_shown(text, c);
        if (fits) {
            magnitude = magnitude * 10 + (c - '0');
            fits = magnitude <= limit;
        }
        // A refused count is read no further than it is quoted, so that
        // an endless one still ends; the digit that cut the quote is given
        // back, as any token's is.
        if (!fits && text.cut) {
            std::ungetc(c, in);
            return out_of_range(in, text, zeros);
        }
    }
    if (c != EOF)
        std::ungetc(c, in);
    else if (std::ferror(in))
        return fail(in, read_fault::read_error, {});
    if (!fits)
        return out_of_range(in, text, zeros);

    reading<std::int32_t> r;
    r.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return r;
}

} // namespace console
