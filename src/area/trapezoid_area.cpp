// The one function the program calls: the rule over the built-in curve.
#include "area/area.hpp"

namespace area {

double trapezoid_area(double a, double b, std::int32_t n)
{
    // A lambda rather than a function pointer, so the integrand is inlined
    // into the loop and only the call to exp remains.
    return trapezoid_rule([](double x) { return integrand(x); }, a, b, n);
}

} // namespace area
