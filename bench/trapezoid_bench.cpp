// The rule beside the work it cannot avoid: n + 1 calls of the C library's
// exp, with the abscissa and the running total as two serial chains of
// additions. Time is reported per evaluated point, so the sizes and the
// variants compare directly.
#include "area/area.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double left = 0.0;
constexpr double right = 1000.0;

// Times compute(a, n) over [a, right], with a hidden from the optimiser so
// nothing is computed ahead, and reports the time per evaluated point.
template <class Compute>
void per_point(benchmark::State& state, Compute compute)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        double a = left;
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(compute(a, n));
    }
    const std::int64_t points = std::int64_t{n} + 1;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * points);
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(points),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void rule(benchmark::State& state)
{
    per_point(state, [](double a, std::int32_t n) { return area::trapezoid_area(a, right, n); });
}

// The baseline: the same n + 1 arguments handed to the bare exp and summed,
// with nothing scaled or weighted. It is a baseline, not a lower bound: the
// rule does a little more work a point and still comes out ahead of it in
// wall time, so compare against it, never read it as a floor.
void exp_baseline(benchmark::State& state)
{
    per_point(state, [](double a, std::int32_t n) {
        const double h = (right - a) / n;
        double sum = std::exp(a * area::curve_rate) + std::exp(right * area::curve_rate);
        double x = a + h;
        for (std::int32_t i = 1; i < n; ++i) {
            sum += std::exp(x * area::curve_rate);
            x += h;
        }
        return sum;
    });
}

// For perspective: the array style, which stores every height and then sums
// them. It needs memory in proportion to n and a second pass over it.
void stored_heights(benchmark::State& state)
{
    per_point(state, [](double a, std::int32_t n) {
        const double h = (right - a) / n;
        std::vector<double> heights(static_cast<std::size_t>(n) + 1);
        for (std::size_t k = 0; k < heights.size(); ++k)
            heights[k] = area::integrand(a + static_cast<double>(k) * h);
        double sum = (heights.front() + heights.back()) * 0.5;
        for (std::size_t k = 1; k + 1 < heights.size(); ++k)
            sum += heights[k];
        return sum * h;
    });
}

} // namespace

// Registered size by size, so each size's three rows stand together.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const std::int64_t n : {1'000, 100'000, 10'000'000}) {
        benchmark::RegisterBenchmark("rule", rule)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("exp_baseline", exp_baseline)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("stored_heights", stored_heights)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
