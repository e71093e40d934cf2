// The count reader: what it accepts, what it refuses, what it leaves unread
// for whoever reads the stream next, and how a failing stream is reported.
#include "console/reading.hpp"
#include "support/captured_text.hpp"
#include "support/test_streams.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

using testing_support::rest_of;

using console::read_count;
using console::read_fault;

struct count_case {
    std::string name;
    std::string input;
    read_fault fault;
    std::int32_t value;
    std::string found;
    std::string left_unread;
    bool then_fails = false; // the stream fails with EIO after the input
    std::uint64_t leading_zeros = 0;
};

void PrintTo(const count_case& c, std::ostream* os) { *os << c.name; }

class ReadCount : public testing::TestWithParam<count_case> { };

TEST_P(ReadCount, ReadsLikePercentDWithoutWrapping)
{
    const count_case& c = GetParam();
    std::string bytes = c.input;
    std::FILE* in = c.then_fails ? testing_support::failing_after(bytes)
                                 : fmemopen(bytes.data(), bytes.size(), "r");
    ASSERT_NE(in, nullptr);

    const auto r = read_count(in);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(std::string(r.found.text, r.found.size), c.found);
    EXPECT_EQ(r.leading_zeros, c.leading_zeros);
    EXPECT_EQ(r.error, c.fault == read_fault::read_error ? EIO : 0);
    if (!c.then_fails) {
        EXPECT_EQ(rest_of(in), c.left_unread);
    }
    std::fclose(in);
}

const count_case count_cases[] = {
    {"plain", "4", read_fault::none, 4, "", ""},
    {"leading_white_space", " \t\r\n\v\f12\n", read_fault::none, 12, "", "\n"},
    {"plus_sign", "+7 ", read_fault::none, 7, "", " "},
    {"negative", "-30x", read_fault::none, -30, "", "x"},
    {"negative_zero", "-0", read_fault::none, 0, "", ""},
    {"largest", "2147483647", read_fault::none, 2147483647, "", ""},
    {"smallest", "-2147483648", read_fault::none, -2147483647 - 1, "", ""},
    {"many_leading_zeros", "00000000000000000000000000002147483647", read_fault::none, 2147483647,
     "", ""},
    {"stops_at_point", "4.9 rest\n", read_fault::none, 4, "", ".9 rest\n"},
    {"stops_at_hex_prefix", "0x10", read_fault::none, 0, "", "x10"},
    {"empty", "", read_fault::ended, 0, "", ""},
    {"only_white_space", "  \n", read_fault::ended, 0, "", ""},
    // A refusal takes the token it quotes, and nothing after it.
    {"sign_then_end", "-", read_fault::not_a_number, 0, "-", ""},
    {"double_sign", "--4 next", read_fault::not_a_number, 0, "--4", " next"},
    {"space_after_sign", "+ 4", read_fault::not_a_number, 0, "+", " 4"},
    {"word", "many more", read_fault::not_a_number, 0, "many", " more"},
    // Counts outside 32 bits are refused whole: "%d" would wrap
    // 4294967297 to 1 and run, and a prefix of the digits would be a
    // different count.
    {"one_past_largest", "2147483648\n", read_fault::out_of_range, 0, "2147483648", "\n"},
    {"one_below_smallest", "-2147483649", read_fault::out_of_range, 0, "-2147483649", ""},
    {"wraps_to_one_under_percent_d", "4294967297", read_fault::out_of_range, 0, "4294967297", ""},
    {"twenty_digits", "99999999999999999999", read_fault::out_of_range, 0, "99999999999999999999",
     ""},
    // Reading stops at the cut: the digits past the quoted ones are left
    // unread, the one that cut the quote among them.
    {"overlong_stops_at_the_cut", std::string(5000, '9') + " next", read_fault::out_of_range, 0,
     std::string(40, '9') + "...", std::string(5000 - 40, '9') + " next"},
    // Leading zeros are counted, not quoted: the quote holds the digits
    // that put the count out of range, and only they make the cut.
    {"leading_zeros_counted_apart", std::string(45, '0') + "99999999999 rest",
     read_fault::out_of_range, 0, "99999999999", " rest", false, 45},
    {"leading_zeros_then_overlong", "-" + std::string(3000, '0') + std::string(100, '7'),
     read_fault::out_of_range, 0, "-" + std::string(39, '7') + "...", std::string(100 - 39, '7'),
     false, 3000},
    // A failing stream outranks whatever was read before the failure.
    {"fails_before_the_count", " \n", read_fault::read_error, 0, "", "", true},
    {"fails_after_a_sign", "-", read_fault::read_error, 0, "", "", true},
    {"fails_within_the_digits", "12", read_fault::read_error, 0, "", "", true},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ReadCount, testing::ValuesIn(count_cases),
                         [](const testing::TestParamInfo<count_case>& test) {
                             return test.param.name;
                         });

// A count that never ends is refused all the same, once it is cut.
TEST(ReadCount, StopsReadingAnEndlessCountAtTheCut)
{
    std::size_t given = 0;
    std::FILE* in = testing_support::repeating('9', 1'000'000, given);
    ASSERT_NE(in, nullptr);

    const auto r = console::read_count(in);
    std::fclose(in);
    EXPECT_EQ(r.fault, read_fault::out_of_range);
    EXPECT_TRUE(r.found.cut);
    EXPECT_LE(given, 2 * console::shown_limit);
}

} // namespace
