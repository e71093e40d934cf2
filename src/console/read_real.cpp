// Reading a bound by hand, as the C standard defines "%lf" (7.21.6.2): the
// longest text that is, or could begin, a number is taken, and it must be a
// whole number, or the bound is refused. glibc's scanf consumes the same
// text but does not refuse it, so "0 1e+ 4" would read the right bound as
// 1; it would also hold every digit of a long number in memory. Here the
// digits go to a fixed buffer, and the value is the double nearest to the
// whole text, ties to even, so a number of any length reads in constant
// memory and rounds correctly.
#include "console/nearest_double.hpp"
#include "console/reading.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace console {
namespace {

// Whether a decimal number rounds up or down to binary64 never depends on
// more than its first 767 significant digits, and past them only on
// whether some later digit is nonzero; 800 are kept, with room to spare.
// A hexadecimal one needs far fewer.
constexpr std::size_t kept = digits_kept;

// Explicit exponents saturate here, far beyond any count of digits that
// can be read, so that the digits can still move a huge exponent back into
// range. The power the value is rounded with, of ten or of two, is clamped
// much closer, where no number of kept digits can bring it back.
constexpr std::int64_t exponent_saturation = 1'000'000'000'000'000;
constexpr std::int64_t exponent_clamp = power_limit;

int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool is_hex_digit(int c) { return c != EOF && std::isxdigit(c); }

bool is_digit_in(int c, int base)
{
    if (base == 16)
        return is_hex_digit(c);
    return c >= '0' && c < '0' + base;
}

// The byte under consideration, and everything taken before it, quoted
// for the message should the text turn out not to be a number. A read that
// fails keeps its errno here, because converting the digits read before it
// may set errno again (ldexp does, for a hexadecimal bound rounded past the
// largest double).
struct scanner {
    std::FILE* in;
    int c = EOF;
    shown_text taken;
    int error = 0;

    void next()
    {
        c = std::getc(in);
        if (c == EOF && error == 0)
            error = errno;
    }
    void take()
    {
        append_shown(taken, c);
        next();
    }
    bool at(int lower) const { return c != EOF && ascii_lower(c) == lower; }
    // Takes an optional sign; true if it was a minus.
    bool take_sign()
    {
        const bool minus = c == '-';
        if (c == '+' || c == '-')
            take();
        return minus;
    }
    bool at_digit(int base) const { return is_digit_in(c, base); }
};

// A decimal or hexadecimal significand as 0.DIGITS times a power of the
// base, with the digits past the kept ones folded into one sticky digit.
struct significand {
    char digits[kept] = {};
    std::size_t count = 0;
    bool sticky = false;
    std::int64_t point = 0; // the power of the base, in digits

    void add(int digit, bool after_point)
    {
        if (count == 0 && digit == '0') {
            if (after_point)
                --point;
            return;
        }
        if (!after_point)
            ++point;
        if (count < kept)
            digits[count++] = static_cast<char>(digit);
        else if (digit != '0')
            sticky = true;
    }
};

// Digits in the given base, then maybe a point and more digits: at least
// one digit in all, or the text is only the start of a number.
bool scan_significand(scanner& s, significand& digits, int base)
{
    bool any = false;
    for (; s.at_digit(base); s.take()) {
        digits.add(s.c, false);
        any = true;
    }
    if (s.c == '.') {
        s.take();
        for (; s.at_digit(base); s.take()) {
            digits.add(s.c, true);
            any = true;
        }
    }
    return any;
}

// An optional exponent: its letter, an optional sign, and decimal digits,
// which it must have once the letter was taken.
bool scan_exponent(scanner& s, int letter, std::int64_t& exponent)
{
    if (!s.at(letter))
        return true;
    s.take();
    const bool negative = s.take_sign();
    if (!s.at_digit(10))
        return false;
    for (; s.at_digit(10); s.take())
        exponent = std::min(exponent * 10 + (s.c - '0'), exponent_saturation);
    if (negative)
        exponent = -exponent;
    return true;
}

bool scan_positional(scanner& s, double& value)
{
    int base = 10;
    // The 0 of a decimal number is one of its digits, though it adds
    // nothing to the value; the 0 of "0x" is not.
    bool any = false;
    if (s.c == '0') {
        s.take();
        if (s.at('x')) {
            s.take();
            base = 16;
        } else {
            any = true;
        }
    }
    significand digits;
    any = scan_significand(s, digits, base) || any;
    if (!any)
        return false;
    std::int64_t exponent = 0;
    if (!scan_exponent(s, base == 16 ? 'p' : 'e', exponent))
        return false;

    if (digits.count == 0) {
        value = 0.0;
        return true;
    }
    const kept_digits significand{digits.digits, digits.count, digits.sticky};
    const std::int64_t shift = base == 16 ? 4 * digits.point : digits.point;
    const std::int64_t power = std::clamp(shift + exponent, -exponent_clamp, exponent_clamp);
    value = base == 16 ? nearest_double_hexadecimal(significand, power)
                       : nearest_double_decimal(significand, power);
    return true;
}

// Takes as much of `word` as the input spells, in any case; returns how
// many of its letters that was.
std::size_t scan_word(scanner& s, const char* word, std::size_t from = 0)
{
    std::size_t matched = from;
    for (; word[matched] != '\0' && s.at(word[matched]); ++matched)
        s.take();
    return matched;
}

bool scan_infinity(scanner& s, double& value)
{
    std::size_t letters = scan_word(s, "inf");
    if (letters != 3)
        return false;
    if (s.at('i'))
        letters = scan_word(s, "infinity", letters);
    if (letters != 3 && letters != 8)
        return false;
    value = std::numeric_limits<double>::infinity();
    return true;
}

bool is_nan_sequence_char(int c) { return c != EOF && (std::isalnum(c) || c == '_'); }

// A NaN's payload is read and dropped: nothing shows one, and any quiet
// NaN of the typed sign is the number.
bool scan_nan(scanner& s, double& value)
{
    if (scan_word(s, "nan") != 3)
        return false;
    value = std::numeric_limits<double>::quiet_NaN();
    if (s.c != '(')
        return true;
    s.take();
    while (is_nan_sequence_char(s.c))
        s.take();
    if (s.c != ')')
        return false;
    s.take();
    return true;
}

// Takes the longest text that is, or could begin, a number, and gives the
// double nearest to it. False if what was taken is not a whole number.
bool scan_number(scanner& s, double& value)
{
    const bool negative = s.take_sign();
    bool whole = false;
    if (s.at('i'))
        whole = scan_infinity(s, value);
    else if (s.at('n'))
        whole = scan_nan(s, value);
    else
        whole = scan_positional(s, value);
    if (negative)
        value = -value;
    return whole;
}

// A read error outranks whatever the text looked like.
reading<double> read_error(int error)
{
    reading<double> r;
    r.fault = read_fault::read_error;
    r.error = error;
    return r;
}

} // namespace

reading<double> read_real(std::FILE* in)
{
    errno = 0;
    scanner s{in, EOF, {}, 0};
    s.next();
    while (s.c != EOF && std::isspace(s.c))
        s.next();

    reading<double> r;
    if (s.c == EOF) {
        if (std::ferror(in))
            return read_error(s.error);
        r.fault = read_fault::ended;
        return r;
    }

    double value = 0.0;
    const bool whole = scan_number(s, value);
    if (s.c == EOF && std::ferror(in))
        return read_error(s.error);
    if (s.c != EOF)
        std::ungetc(s.c, in);
    if (whole) {
        r.value = value;
        return r;
    }
    r.fault = read_fault::not_a_number;
    r.found = s.taken;
    errno = 0;
    append_rest_of_token(in, r.found);
    return std::ferror(in) ? read_error(errno) : r;
}

} // namespace console
