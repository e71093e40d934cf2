// The composite trapezoidal rule: which points it evaluates and in what
// order, its edge cases, and its accuracy against the closed form.
#include "area/area.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using area::integrand;
using area::trapezoid_area;
using area::trapezoid_rule;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

std::vector<double> abscissae(double a, double b, std::int32_t n)
{
    std::vector<double> seen;
    trapezoid_rule(
        [&seen](double x) {
            seen.push_back(x);
            return integrand(x);
        },
        a, b, n);
    return seen;
}

TEST(TrapezoidRule, EvaluatesBothEndsFirstThenEachInteriorPointInOrder)
{
    EXPECT_EQ(abscissae(0.0, 100.0, 4), (std::vector<double>{0.0, 100.0, 25.0, 50.0, 75.0}));
    EXPECT_EQ(abscissae(100.0, 0.0, 4), (std::vector<double>{100.0, 0.0, 75.0, 50.0, 25.0}));
}

TEST(TrapezoidRule, AdvancesTheAbscissaByRepeatedAddition)
{
    const std::vector<double> seen = abscissae(0.0, 1.0, 10);
    ASSERT_EQ(seen.size(), 11U);

    const double h = 0.1;
    double x = h;
    bool differs_from_multiples = false;
    for (std::size_t k = 1; k < 10; ++k) {
        EXPECT_EQ(seen[k + 1], x) << "interior point " << k;
        differs_from_multiples |= x != static_cast<double>(k) * h;
        x += h;
    }
    // Otherwise this case could not tell the two ways of stepping apart.
    EXPECT_TRUE(differs_from_multiples);
}

struct count_case {
    std::int32_t n;
    std::size_t evaluations;
};

void PrintTo(const count_case& c, std::ostream* os) { *os << "n = " << c.n; }

class EvaluationCount : public testing::TestWithParam<count_case> { };

TEST_P(EvaluationCount, IsOnePerPointAndTwoWithoutInteriorPoints)
{
    EXPECT_EQ(abscissae(-3.0, 7.0, GetParam().n).size(), GetParam().evaluations);
}

INSTANTIATE_TEST_SUITE_P(Counts, EvaluationCount,
                         testing::Values(count_case{smallest, 2}, count_case{-5, 2},
                                         count_case{-1, 2}, count_case{0, 2}, count_case{1, 2},
                                         count_case{2, 3}, count_case{3, 4},
                                         count_case{1000, 1001}));

TEST(TrapezoidRule, RunsEveryInteriorPointOfTheLargestCount)
{
    // A constant height over [0, largest] makes the step exactly 1, so every
    // sum is an exact integer and any lost or repeated point shows.
    std::int64_t calls = 0;
    double last = -1.0;
    const double total = trapezoid_rule(
        [&](double x) {
            ++calls;
            last = x;
            return 1.0;
        },
        0.0, static_cast<double>(largest), largest);

    EXPECT_EQ(calls, std::int64_t{largest} + 1);
    EXPECT_EQ(last, static_cast<double>(largest) - 1.0);
    EXPECT_EQ(total, static_cast<double>(largest));
}

TEST(TrapezoidArea, SingleSubintervalIsOneTrapezoid)
{
    const double a = -40.0;
    const double b = 260.0;
    // Halving is exact, so this is the same binary64 value, not merely close.
    EXPECT_EQ(trapezoid_area(a, b, 1), (integrand(a) + integrand(b)) * (b - a) / 2.0);
}

// The end-point sum is scaled by the half-step, never by the whole step
// and then halved: near the top of the range the latter overflows.
TEST(TrapezoidArea, EndPointTermNearTheTopOfTheRangeStaysFinite)
{
    const double a = 559318.0;
    const double b = 559324.0;
    const double sum = integrand(a) + integrand(b);
    ASSERT_TRUE(std::isfinite(sum));
    ASSERT_EQ(sum * (b - a), inf) << "this case could not tell the two orders apart";
    EXPECT_EQ(trapezoid_area(a, b, 1), sum * 3.0);
}

TEST(TrapezoidArea, EqualBoundsGiveZeroOfTheStepsSign)
{
    for (std::int32_t n : {1, 2, 1000}) {
        const double zero = trapezoid_area(12.5, 12.5, n);
        EXPECT_EQ(zero, 0.0);
        EXPECT_FALSE(std::signbit(zero)) << "n = " << n;
    }
    for (std::int32_t n : {-1, -7, smallest}) {
        const double zero = trapezoid_area(12.5, 12.5, n);
        EXPECT_EQ(zero, 0.0);
        EXPECT_TRUE(std::signbit(zero)) << "n = " << n;
    }
}

TEST(TrapezoidArea, ReversedBoundsGiveTheNegatedArea)
{
    for (std::int32_t n : {1, 4, 333}) {
        const double forward = trapezoid_area(-50.0, 900.0, n);
        EXPECT_LT(trapezoid_area(900.0, -50.0, n), 0.0);
        EXPECT_NEAR(trapezoid_area(900.0, -50.0, n), -forward, 1e-12 * forward) << "n = " << n;
    }
}

TEST(TrapezoidArea, ZeroSubintervalsDivideByZero)
{
    EXPECT_EQ(trapezoid_area(0.0, 100.0, 0), inf);
    EXPECT_EQ(trapezoid_area(100.0, 0.0, 0), -inf);
    EXPECT_TRUE(std::isnan(trapezoid_area(5.0, 5.0, 0)));
}

// A negative count visits no interior point, so what is left is the single
// trapezoid with its width divided by n. For a power of two that division
// is exact, which pins the result to the bit.
TEST(TrapezoidArea, NegativeCountIsTheSingleTrapezoidDividedByTheCount)
{
    for (const auto& [a, b] : {std::pair{0.0, 100.0}, std::pair{-700.5, 2500.25}}) {
        const double single = trapezoid_area(a, b, 1);
        for (std::int32_t n : {-1, -4, -1024, smallest})
            EXPECT_EQ(trapezoid_area(a, b, n), single / n) << a << " to " << b << ", n = " << n;
    }
}

TEST(TrapezoidArea, NonFiniteBoundsGiveNonFiniteResults)
{
    EXPECT_TRUE(std::isnan(trapezoid_area(nan, 1.0, 3)));
    EXPECT_TRUE(std::isnan(trapezoid_area(0.0, nan, 3)));
    EXPECT_EQ(trapezoid_area(0.0, inf, 3), inf);
    EXPECT_EQ(trapezoid_area(-inf, 0.0, 1), inf);
    EXPECT_FALSE(std::isfinite(trapezoid_area(-inf, inf, 2)));
}

// The exact integral of scale * e^(rate x) from a to b.
double closed_form(double a, double b)
{
    return area::curve_scale / area::curve_rate
        * (std::exp(area::curve_rate * b) - std::exp(area::curve_rate * a));
}

double second_derivative(double x) { return area::curve_rate * area::curve_rate * integrand(x); }

struct accuracy_case {
    double a;
    double b;
    std::int32_t n;
};

void PrintTo(const accuracy_case& c, std::ostream* os)
{
    *os << c.a << " to " << c.b << " in " << c.n;
}

class ClosedForm : public testing::TestWithParam<accuracy_case> { };

// For a smooth f the error of the rule is (b - a) h^2 f''(xi) / 12 for some
// xi between the bounds. f'' is increasing here, so the error is bracketed
// by its values at the two ends; a wrong end-point weight or a lost point
// falls far outside that bracket.
TEST_P(ClosedForm, ErrorLiesWithinTheTrapezoidalBounds)
{
    const auto [a, b, n] = GetParam();
    const double h = (b - a) / n;
    const double exact = closed_form(a, b);
    const double error = trapezoid_area(a, b, n) - exact;

    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double factor = (b - a) * h * h / 12.0;
    const double at_low = factor * second_derivative(low);
    const double at_high = factor * second_derivative(high);
    const double rounding = 16.0 * n * std::numeric_limits<double>::epsilon() * std::abs(exact);
    EXPECT_GE(error, std::min(at_low, at_high) - rounding);
    EXPECT_LE(error, std::max(at_low, at_high) + rounding);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, ClosedForm,
    testing::Values(accuracy_case{0.0, 100.0, 4}, accuracy_case{0.0, 1000.0, 10},
                    accuracy_case{-2000.0, 500.0, 50}, accuracy_case{0.0, 5000.0, 100},
                    accuracy_case{-300.0, 300.0, 7}, accuracy_case{100.0, 0.0, 4},
                    accuracy_case{3000.0, -1000.0, 64}));

TEST(TrapezoidArea, HalvingTheStepQuartersTheError)
{
    const double exact = closed_form(0.0, 2000.0);
    for (std::int32_t n : {8, 16, 32}) {
        const double coarse = trapezoid_area(0.0, 2000.0, n) - exact;
        const double fine = trapezoid_area(0.0, 2000.0, 2 * n) - exact;
        EXPECT_NEAR(coarse / fine, 4.0, 0.1) << "n = " << n;
    }
}

} // namespace
