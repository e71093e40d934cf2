// Reading a bound by hand, as the C standard defines "%lf" (7.21.6.2): the
// longest text that is, or could begin, a number is taken, and it must be a
// whole number, or the bound is refused. glibc's scanf instead converts a
// prefix of such text and leaves the rest, so "1e+" would read as 1 and
// "100ergs" would blame the value after it; scanf would also hold every
// digit of a long number in memory. Here the digits go to a fixed buffer,
// and strtod converts a short text of the same value, so a number of any
// length reads in constant memory and rounds exactly as strtod rounds it.
#include "console/reading.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace console {
namespace {

// Whether a decimal number rounds up or down to binary64 never depends on
// more than its first 768 significant digits, and past them only on
// whether some later digit is nonzero. A hexadecimal one needs far fewer.
constexpr std::size_t kept_digits = 800;

// Explicit exponents saturate here, far beyond any count of digits that
// can be read, so that the digits can still move a huge exponent back into
// range. What reaches strtod is clamped much closer, where no number of
// kept digits can bring it back.
constexpr std::int64_t exponent_saturation = 1'000'000'000'000'000;
constexpr std::int64_t exponent_clamp = 1'000'000;

// glibc reads a NaN's payload as strtoull(sequence, nullptr, 0) when the
// whole sequence is that number, and ignores it otherwise. A sequence up
// to this length is handed over as it is; a longer one as the shortest
// sequence with the same payload.
constexpr std::size_t kept_nan_sequence = 64;
// More significant digits than any base from 8 up needs to overflow 64 bits.
constexpr std::size_t kept_payload_digits = 30;

int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool is_hex_digit(int c) { return c != EOF && std::isxdigit(c); }

bool is_digit_in(int c, int base)
{
    if (base == 16)
        return is_hex_digit(c);
    return c >= '0' && c < '0' + base;
}

// The byte under consideration, and everything taken before it, quoted
// for the message should the text turn out not to be a number.
struct scanner {
    std::FILE* in;
    int c;
    shown_text taken;

    void take()
    {
        append_shown(taken, c);
        c = std::getc(in);
    }
    bool at(int lower) const { return c != EOF && ascii_lower(c) == lower; }
    bool at_digit(int base) const { return is_digit_in(c, base); }
};

// A decimal or hexadecimal significand as 0.DIGITS times a power of the
// base, with the digits past the kept ones folded into one sticky digit.
struct significand {
    char digits[kept_digits] = {};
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
        if (count < kept_digits)
            digits[count++] = static_cast<char>(digit);
        else if (digit != '0')
            sticky = true;
    }
};

// The payload of nan(...), reduced as it is read: the sequence itself
// while it is short, and otherwise what strtoull would make of it.
struct nan_sequence {
    char text[kept_nan_sequence] = {};
    std::size_t length = 0;

    int base = 0; // 0 until the prefix has decided it
    bool after_zero = false;
    bool after_x = false;
    bool is_number = true;
    char digits[kept_payload_digits] = {};
    std::size_t count = 0;

    void add(int c)
    {
        if (length < kept_nan_sequence)
            text[length] = static_cast<char>(c);
        ++length;
        if (!is_number || (base == 0 && !choose_base(c)))
            return;
        if (!is_digit_in(c, base))
            is_number = false;
        else if (count < kept_payload_digits && (count > 0 || c != '0'))
            digits[count++] = static_cast<char>(c);
    }

    // strtoull's base 0: "0x" and a hexadecimal digit, a leading 0 for
    // octal, and decimal otherwise. False while c is part of the prefix.
    bool choose_base(int c)
    {
        if (after_x) {
            base = 16;
        } else if (after_zero) {
            if (c == 'x' || c == 'X') {
                after_x = true;
                return false;
            }
            base = 8;
        } else if (c == '0') {
            after_zero = true;
            return false;
        } else {
            base = 10;
        }
        return true;
    }
};

constexpr std::size_t decimal_digits(std::int64_t value)
{
    std::size_t n = 1;
    for (; value >= 10; value /= 10)
        ++n;
    return n;
}

// The text strtod is given: a sign, then "0.DIGITSe...", "0x0.DIGITSp...",
// "inf" or "nan(...)". The longest is a sign, "0x0.", every kept digit and
// the sticky one, then the exponent's letter, its sign and the clamp's
// digits; a NaN's is shorter.
constexpr std::size_t longest_text =
    1 + 4 + kept_digits + 1 + 1 + 1 + decimal_digits(exponent_clamp);
static_assert(longest_text >= 1 + 4 + kept_nan_sequence + 1);

struct number_text {
    char text[longest_text + 1] = {};
    std::size_t size = 0;

    const char* terminated()
    {
        text[size] = '\0';
        return text;
    }

    void put(char c) { text[size++] = c; }
    void put(const char* piece, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            put(piece[i]);
    }
    void put(const char* piece)
    {
        for (; *piece != '\0'; ++piece)
            put(*piece);
    }
    void put(std::int64_t value)
    {
        if (value < 0) {
            put('-');
            value = -value;
        }
        char reversed[24];
        std::size_t n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            put(reversed[--n]);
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
    bool negative = false;
    if (s.c == '+' || s.c == '-') {
        negative = s.c == '-';
        s.take();
    }
    if (!s.at_digit(10))
        return false;
    for (; s.at_digit(10); s.take())
        exponent = std::min(exponent * 10 + (s.c - '0'), exponent_saturation);
    if (negative)
        exponent = -exponent;
    return true;
}

bool scan_positional(scanner& s, number_text& out)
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
        out.put('0');
        return true;
    }
    const std::int64_t shift = base == 16 ? 4 * digits.point : digits.point;
    out.put(base == 16 ? "0x0." : "0.");
    out.put(digits.digits, digits.count);
    if (digits.sticky)
        out.put('1');
    out.put(base == 16 ? 'p' : 'e');
    out.put(std::clamp(shift + exponent, -exponent_clamp, exponent_clamp));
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

bool scan_infinity(scanner& s, number_text& out)
{
    std::size_t letters = scan_word(s, "inf");
    if (letters != 3)
        return false;
    if (s.at('i'))
        letters = scan_word(s, "infinity", letters);
    if (letters != 3 && letters != 8)
        return false;
    out.put("inf");
    return true;
}

bool is_nan_sequence_char(int c) { return c != EOF && (std::isalnum(c) || c == '_'); }

bool scan_nan(scanner& s, number_text& out)
{
    if (scan_word(s, "nan") != 3)
        return false;
    out.put("nan");
    if (s.c != '(')
        return true;
    s.take();
    nan_sequence sequence;
    for (; is_nan_sequence_char(s.c); s.take())
        sequence.add(s.c);
    if (s.c != ')')
        return false;
    s.take();

    if (sequence.length <= kept_nan_sequence) {
        out.put('(');
        out.put(sequence.text, sequence.length);
        out.put(')');
    } else if (sequence.is_number) {
        out.put('(');
        out.put(sequence.base == 16 ? "0x" : sequence.base == 8 ? "0" : "");
        if (sequence.count == 0)
            out.put('0');
        out.put(sequence.digits, sequence.count);
        out.put(')');
    }
    return true;
}

// Takes the longest text that is, or could begin, a number, and writes the
// text strtod is to convert. False if what was taken is not a whole number.
bool scan_number(scanner& s, number_text& out)
{
    if (s.c == '+' || s.c == '-') {
        if (s.c == '-')
            out.put('-');
        s.take();
    }
    if (s.at('i'))
        return scan_infinity(s, out);
    if (s.at('n'))
        return scan_nan(s, out);
    return scan_positional(s, out);
}

// A read error outranks whatever the text looked like.
reading<double> read_error()
{
    reading<double> r;
    r.fault = read_fault::read_error;
    r.error = errno;
    return r;
}

} // namespace

reading<double> read_real(std::FILE* in)
{
    errno = 0;
    scanner s{in, std::getc(in), {}};
    while (s.c != EOF && std::isspace(s.c))
        s.c = std::getc(in);

    reading<double> r;
    if (s.c == EOF) {
        if (std::ferror(in))
            return read_error();
        r.fault = read_fault::ended;
        return r;
    }

    number_text text;
    const bool whole = scan_number(s, text);
    if (s.c == EOF && std::ferror(in))
        return read_error();
    if (s.c != EOF)
        std::ungetc(s.c, in);
    if (whole) {
        r.value = std::strtod(text.terminated(), nullptr);
        return r;
    }
    r.fault = read_fault::not_a_number;
    r.found = s.taken;
    append_rest_of_token(in, r.found);
    return std::ferror(in) ? read_error() : r;
}

} // namespace console
