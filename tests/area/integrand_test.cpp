// The built-in curve: its value at zero, its shape, and how it leaves the
// binary64 range.
#include "area/integrand.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using area::curve_scale;
using area::integrand;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Integrand, IsExactlyTheScaleAtZero)
{
    // e^0 is exactly 1, so nothing may be added to the scale.
    EXPECT_EQ(integrand(0.0), curve_scale);
    EXPECT_EQ(integrand(-0.0), curve_scale);
}

// Heights to the last bit, from the same order of operations computed
// independently (tests/fixed_order.py) with this C library's exp. Each one
// changes if the scale is folded into the exponent, as e^(rate x + ln scale).
TEST(Integrand, FormsTheExponentialFirstAndScalesItLast)
{
    struct height {
        double x;
        double y;
    };
    const height heights[] = {
        {1000.0, 0x1.e54034a5c1275p-2},
        {123456.789, 0x1.150e0a7f0008ep+223},
        {300000.0, 0x1.40dca7f6db35dp+546},
        {559000.0, 0x1.697ea3d41b1c8p+1020},
    };
    for (const auto& [x, y] : heights)
        EXPECT_EQ(integrand(x), y) << "x = " << x;
}

TEST(Integrand, IsPositiveAndNeverFallsAcrossItsFiniteRange)
{
    double previous = 0.0;
    for (double x = -500000.0; x <= 559000.0; x += 997.0) {
        const double y = integrand(x);
        ASSERT_TRUE(std::isfinite(y)) << "x = " << x;
        ASSERT_GT(y, 0.0) << "x = " << x;
        ASSERT_GE(y, previous) << "x = " << x;
        if (x < 0.0) {
            ASSERT_LE(y, curve_scale) << "x = " << x;
        }
        previous = y;
    }
}

TEST(Integrand, LeavesTheRangeAsIeeeValues)
{
    EXPECT_EQ(integrand(1e6), inf);
    EXPECT_EQ(integrand(inf), inf);
    EXPECT_EQ(integrand(-1e6), 0.0);
    EXPECT_EQ(integrand(-inf), 0.0);
    EXPECT_TRUE(std::isnan(integrand(std::numeric_limits<double>::quiet_NaN())));

    // Just short of underflowing to zero the height is subnormal, not zero.
    const double faint = integrand(-580000.0);
    EXPECT_GT(faint, 0.0);
    EXPECT_LT(faint, std::numeric_limits<double>::min());
}

} // namespace
