// The bound reader under a locale whose decimal separator is a comma. The
// program never takes a locale up, but its reader must not depend on that:
// a point is the only decimal separator, in any locale. The locale is the
// one tests/locale_test.cmake makes, named by TRAPEZOID_TEST_LOCALE.
#include "console/reading.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ReadRealInACommaLocale, ReadsAPointAndNeverAComma)
{
    const char* name = std::getenv("TRAPEZOID_TEST_LOCALE");
    if (name == nullptr || std::setlocale(LC_ALL, name) == nullptr)
        GTEST_SKIP() << "no decimal-comma locale to read in";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    const std::vector<std::pair<std::string, double>> cases = {
        {"100", 100.0},   {"2.5", 2.5},          {"-0.125e3", -125.0}, {"0x1p4", 16.0},
        {"0x1.8p1", 3.0}, {"5e-324", 0x1p-1074}, {"0,5", 0.0},
    };
    for (const auto& [text, expected] : cases) {
        std::string bytes = text;
        std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
        ASSERT_NE(in, nullptr);
        const auto r = console::read_real(in);
        std::fclose(in);
        EXPECT_EQ(r.fault, console::read_fault::none) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(expected))
            << text << " read as " << r.value;
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
