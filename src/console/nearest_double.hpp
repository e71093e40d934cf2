// The binary64 nearest to a number's kept digits, ties to even, on every
// C library and in every locale.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// A positive significand 0.DIGITS, its first digit nonzero, written with
// lower- or upper-case digits of its base. `sticky` stands for a nonzero
// digit somewhere after the last one written.
struct kept_digits {
    const char* digits;
    std::size_t count;
    bool sticky;
};

// 0.DIGITS (hexadecimal) times 2^power.
double nearest_double_hexadecimal(const kept_digits& significand, std::int64_t power);

// 0.DIGITS (decimal) times 10^power. `count` is at most digits_kept.
double nearest_double_decimal(const kept_digits& significand, std::int64_t power);

inline constexpr std::size_t digits_kept = 800;
// The largest |power| either conversion is given, of ten or of two: beyond
// it no number of kept digits brings the value back within the range of a
// double (2^-1074 to 2^1024, 10^-324 to 10^309), so it stands for any
// larger one.
inline constexpr std::int64_t power_limit = 1'000'000;

} // namespace console
