// Rounding kept digits to binary64. A hexadecimal significand is rounded
// here, exactly, from its bits. A decimal one is converted by strtod from
// a text with no radix character, which every locale reads alike; below
// 2^-1021, where some C libraries misround near a tie (glibc before 2.41,
// whose copy the static programs carry), the result is checked against
// the midpoints of its neighbours in exact integer arithmetic and mended.
#include "console/nearest_double.hpp"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace console {
namespace {

int digit_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// An unsigned integer of a fixed width, least significant limb first. The
// widest one needed is a kept decimal significand, below 10^801, moved
// left by at most 767 bits: 3428 bits.
class big_integer {
public:
    explicit big_integer(std::uint64_t value)
    {
        limb_[0] = static_cast<std::uint32_t>(value);
        limb_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = limb_[1] != 0 ? 2 : 1;
    }

    void multiply_add(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < size_; ++i) {
            carry += std::uint64_t{limb_[i]} * factor;
            limb_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0 && size_ < limbs)
            limb_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void shift_left(std::size_t bits)
    {
        const std::size_t words = bits / 32;
        const unsigned shift = bits % 32;
        const std::size_t grown = std::min(limbs, size_ + words + 1);
        for (std::size_t i = grown; i-- > 0;) {
            const std::uint64_t high = i >= words && i - words < size_ ? limb_[i - words] : 0;
            const std::uint64_t low
                = i >= words + 1 && i - words - 1 < size_ ? limb_[i - words - 1] : 0;
            limb_[i] = static_cast<std::uint32_t>(((high << 32 | low) << shift) >> 32);
        }
        size_ = grown;
        while (size_ > 1 && limb_[size_ - 1] == 0)
            --size_;
    }

    friend int compare(const big_integer& a, const big_integer& b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t i = a.size_; i-- > 0;) {
            if (a.limb_[i] != b.limb_[i])
                return a.limb_[i] < b.limb_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    static constexpr std::size_t limbs = 112; // 3584 bits
    std::uint32_t limb_[limbs] = {};
    std::size_t size_ = 1;
};

std::size_t length_of(const kept_digits& s) { return s.count + (s.sticky ? 1 : 0); }

// Compares 0.DIGITS × 10^power with m × 2^-1075, for a power from -323 to
// -307: the value as the integer N of its digits times 10^q, q < 0, against
// the midpoint, both times 2^1075 × 10^-q, which leaves
//     N × 2^(1075 + q)   against   m × 5^-q.
int compare_with_midpoint(const kept_digits& s, std::int64_t power, std::uint64_t m)
{
    big_integer value(0);
    for (std::size_t i = 0; i < s.count; ++i)
        value.multiply_add(10, static_cast<std::uint32_t>(digit_value(s.digits[i])));
    if (s.sticky)
        value.multiply_add(10, 1);
    const std::int64_t q = power - static_cast<std::int64_t>(length_of(s));

    big_integer midpoint(m);
    constexpr std::uint32_t five_to_the_13th = 1'220'703'125;
    std::int64_t fives = -q;
    for (; fives >= 13; fives -= 13)
        midpoint.multiply_add(five_to_the_13th, 0);
    for (; fives > 0; --fives)
        midpoint.multiply_add(5, 0);

    const std::int64_t twos = 1075 + q;
    if (twos >= 0)
        value.shift_left(static_cast<std::size_t>(twos));
    else
        midpoint.shift_left(static_cast<std::size_t>(-twos));
    return compare(value, midpoint);
}

// d is strtod's result, below 2^-1021, where the doubles are the multiples
// k × 2^-1074. k moves to a neighbour while the value lies beyond the
// midpoint on that side, a tie going to the even k.
double mended(const kept_digits& s, std::int64_t power, double d)
{
    auto k = static_cast<std::uint64_t>(std::ldexp(d, 1074));
    for (int step = 0; step < 8; ++step) {
        const int above = compare_with_midpoint(s, power, 2 * k + 1);
        if (above > 0 || (above == 0 && k % 2 == 1)) {
            ++k;
            continue;
        }
        if (k == 0)
            break;
        const int below = compare_with_midpoint(s, power, 2 * k - 1);
        if (below < 0 || (below == 0 && k % 2 == 1)) {
            --k;
            continue;
        }
        break;
    }
    return std::ldexp(static_cast<double>(k), -1074);
}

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
    char text[decimal_digits_kept + 1 + 1 + 24];
    std::size_t size = 0;
    for (std::size_t i = 0; i < s.count; ++i)
        text[size++] = s.digits[i];
    if (s.sticky)
        text[size++] = '1';
    std::snprintf(text + size, sizeof text - size, "e%" PRId64,
                  power - static_cast<std::int64_t>(length_of(s)));
    const double d = std::strtod(text, nullptr);
    return d < 0x1p-1021 ? mended(s, power, d) : d;
}

} // namespace console
