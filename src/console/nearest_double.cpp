// Rounding kept digits to binary64. A hexadecimal significand is rounded
// here, exactly, from its bits. A decimal one is converted by fast_float,
// the same code on every target, because C libraries' strtod misround:
// glibc before 2.41 some subnormals just above a tie, mingw-w64's decimals
// just below the midpoint under a power of two (1023.99...593749 read as
// 2^-42). fast_float is correctly rounded for any number of digits, and
// takes no locale.
#include "console/nearest_double.hpp"

#include <fast_float/fast_float.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace console {
namespace {

int digit_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::size_t length_of(const kept_digits& s) { return s.count + (s.sticky ? 1 : 0); }

} // namespace

double nearest_double_hexadecimal(const kept_digits& s, std::int64_t power)
{
    // The first sixteen digits are 64 bits; the rest only say whether a bit
    // after them is set.
    std::uint64_t bits = 0;
    std::size_t used = 0;
    for (; used < s.count && used < 16; ++used)
        bits = bits << 4 | static_cast<std::uint64_t>(digit_value(s.digits[used]));
    bool sticky = s.sticky;
    for (std::size_t i = used; i < s.count && !sticky; ++i)
        sticky = s.digits[i] != '0';

    // The value is bits × 2^exponent, its leading bit at 2^top.
    const int zeros = std::countl_zero(bits);
    bits <<= zeros;
    const std::int64_t exponent = power - 4 * static_cast<std::int64_t>(used) - zeros;
    const std::int64_t top = exponent + 63;
    if (top > 1023)
        return std::numeric_limits<double>::infinity();
    // 53 bits are kept for a normal double, fewer below 2^-1022, where the
    // last one kept is always worth 2^-1074.
    const std::int64_t dropped = top >= -1022 ? 11 : 11 + (-1022 - top);
    if (dropped > 64)
        return 0.0;
    std::uint64_t kept = dropped == 64 ? 0 : bits >> dropped;
    const std::uint64_t rest = dropped == 64 ? bits : bits << (64 - dropped);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (rest > half || (rest == half && (sticky || kept % 2 == 1)))
        ++kept;
    // Exact: kept has at most 54 bits, and is a multiple of the smallest
    // step there is at that size.
    return std::ldexp(static_cast<double>(kept), static_cast<int>(exponent + dropped));
}

double nearest_double_decimal(const kept_digits& s, std::int64_t power)
{
    // Below 10^-324 a value is under half of the smallest subnormal.
    if (power <= -324)
        return 0.0;
    // The digits, a 1 for the sticky ones, and the exponent of the last.
    char text[digits_kept + 1 + 1 + 24];
    std::size_t size = 0;
    for (std::size_t i = 0; i < s.count; ++i)
        text[size++] = s.digits[i];
    if (s.sticky)
        text[size++] = '1';
    const int exponent_size = std::snprintf(text + size, sizeof text - size, "e%" PRId64,
                                            power - static_cast<std::int64_t>(length_of(s)));
    const char* const end = text + size + static_cast<std::size_t>(exponent_size);
    double d = 0.0;
    const auto [stopped, error] = fast_float::from_chars(text, end, d);
    // The text is made here, whole and well formed, so all of it is the
    // number; out of range, the infinity or zero nearest it is still given.
    if (stopped != end || (error != std::errc() && error != std::errc::result_out_of_range))
        std::abort();
    return d;
}

} // namespace console
