// The built-in curve y = 0.133213 * e^(0.001269 * x).
#pragma once

#include "area/binary64.hpp"

#include <cmath>

namespace area {

inline constexpr double curve_rate = 0.001269;
inline constexpr double curve_scale = 0.133213;

// The exponential is formed first and scaled last; folding the scale into
// the exponent (as e^(rate*x + ln scale)) would round differently.
// Out-of-range exponents give infinity or an underflowed height, and the
// library's range-error indication is deliberately never looked at.
inline double integrand(double x)
{
    const double t = x * curve_rate;
    const double e = std::exp(t);
    return e * curve_scale;
}

} // namespace area
