// The area under the built-in curve: the integrand, the rule, and the one
// function the program calls.
#pragma once

#include "area/integrand.hpp"
#include "area/trapezoid_rule.hpp"

#include <cstdint>

namespace area {

// The composite trapezoidal approximation of the integral of integrand from
// a to b over n equal subintervals. b may be below a; n may be any count.
double trapezoid_area(double a, double b, std::int32_t n);

} // namespace area
