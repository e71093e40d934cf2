// The composite trapezoidal rule over any integrand f, in one pass and
// constant memory:
//
//     h * (f(a)/2 + f(x1) + ... + f(x(n-1)) + f(b)/2),   h = (b - a) / n
//
// It is written for a fixed, reproducible order of binary64 operations, not
// for accuracy: there is no compensated summation, and the abscissa drifts
// by repeated addition. Every input is accepted; a zero or negative n, or
// non-finite bounds, give the IEEE values the formula gives.
#pragma once

#include "area/binary64.hpp"

#include <cstdint>

namespace area {

// f is called once for a, once for b, then once for each interior point in
// stepping order, so a recording or counting callable sees exactly what the
// rule evaluates.
template <class Integrand>
double trapezoid_rule(Integrand&& f, double a, double b, std::int32_t n)
{
    // Converting a 32-bit count to double is exact. For n == 0 this is an
    // IEEE division by zero: +-inf, or NaN for equal bounds.
    const double h = (b - a) / static_cast<double>(n);
    const double m = h * 0.5;

    const double fa = f(a);
    const double fb = f(b);
    double total = (fa + fb) * m;

    // The abscissa advances by repeated addition of the rounded step, not
    // as a + k*h; the printed digits follow from that choice.
    double x = a + h;
    // i < n never overflows, even for n == INT32_MAX, and leaves the loop
    // empty for every n below 2.
    for (std::int32_t i = 1; i < n; ++i) {
        total = f(x) * h + total;
        x = x + h;
    }
    return total;
}

} // namespace area
