// The bound reader: it takes the longest text that is, or could begin, a
// number, as the C standard's "%lf" does; it accepts that text only when it
// is a whole number, as the double nearest to it; and it refuses the start
// of a number, quoting it with the rest of its token, and a failing stream.
// Most cases compare with glibc's strtod of the same text, which rounds
// them correctly; the ties where some strtod misrounds have bits of their
// own, from an independent computation.
#include "console/reading.hpp"
#include "support/captured_text.hpp"
#include "support/test_streams.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::rest_of;

using console::read_fault;
using console::read_real;

struct real_case {
    std::string name;
    std::string input;
    std::string number; // the text whose value it must be; "" for a refusal
    std::string left_unread;
    read_fault fault = read_fault::none;
    std::string found = {};
    bool then_fails = false; // the stream fails with EIO after the input
};

void PrintTo(const real_case& c, std::ostream* os) { *os << c.name; }

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// m * 2^-e written out in full, "ddd.ddd", from the digits of m * 5^e: the
// kind of number whose last digit decides how a halfway case rounds.
std::string exact_decimal(std::uint64_t m, int e)
{
    std::vector<int> digits; // least significant first
    for (; m != 0; m /= 10)
        digits.push_back(static_cast<int>(m % 10));
    for (int i = 0; i < e; ++i) {
        int carry = 0;
        for (int& d : digits) {
            const int product = d * 5 + carry;
            d = product % 10;
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    digits.resize(std::max(digits.size(), static_cast<std::size_t>(e) + 1));
    std::string text;
    for (std::size_t i = digits.size(); i-- > 0;) {
        text += static_cast<char>('0' + digits[i]);
        if (i == static_cast<std::size_t>(e) && e > 0)
            text += '.';
    }
    return text;
}

real_case accepted(std::string name, std::string input, std::string number, std::string left = "")
{
    return {std::move(name), std::move(input), std::move(number), std::move(left)};
}

real_case whole(std::string name, std::string number)
{
    std::string input = number;
    return accepted(std::move(name), std::move(input), std::move(number));
}

real_case refused(std::string name, std::string input, std::string found, std::string left = "")
{
    return {std::move(name), std::move(input),         "",
            std::move(left), read_fault::not_a_number, std::move(found)};
}

real_case failing(std::string name, std::string input)
{
    return {std::move(name), std::move(input), "", "", read_fault::read_error, "", true};
}

std::vector<real_case> real_cases()
{
    const std::string zeros(1000, '0');
    // Halfway between 1 and the next binary64 above it, and between zero
    // and the smallest subnormal: both round to even, and go up once any
    // later digit is nonzero.
    const std::string above_one = "1.00000000000000011102230246251565404236316680908203125";
    const std::string below_smallest = exact_decimal(1, 1075);

    return {
        whole("integer", "42"),
        accepted("leading_white_space", " \t\r\n\v\f-3.25 next", "-3.25", " next"),
        whole("point_first", ".5"),
        whole("point_last", "7."),
        accepted("exponent_signs", "1e+2 1E-2", "1e+2", " 1E-2"),
        whole("negative_zero", "-0"),
        whole("zeros", "000.000e5"),
        whole("hexadecimal", "0x1.8p1"),
        whole("hexadecimal_in_capitals", "-0X1F.Cp-3"),
        whole("hexadecimal_without_exponent", "0x1f"),
        whole("hexadecimal_fraction_only", "0x.8"),
        whole("hexadecimal_negative_zero", "-0x0p9"),
        whole("infinity", "-inf"),
        whole("infinity_spelt_out", "InFiNiTy"),
        whole("nan", "NaN"),
        whole("nan_with_a_payload", "nan(0x7ff)"),
        whole("nan_with_a_word", "-nan(Quiet_1)"),
        whole("nan_with_an_empty_payload", "nan()"),
        whole("overflow", "1e999"),
        whole("underflow", "-1e-999"),
        // The text stops where no number could go on; the rest is the next
        // reader's.
        accepted("second_point", "1.5.5", "1.5", ".5"),
        accepted("exponent_then_a_letter", "1e5e", "1e5", "e"),
        accepted("binary_exponent_twice", "0x1p3p", "0x1p3", "p"),
        accepted("binary_exponent_after_decimal", "1p3", "1", "p3"),
        accepted("hexadecimal_digits_after_decimal", "12ab", "12", "ab"),
        accepted("decimal_comma", "0,5", "0", ",5"),
        accepted("inf_then_letters", "info", "inf", "o"),
        accepted("infinity_then_letters", "infinityx", "infinity", "x"),
        accepted("nan_then_letters", "nanx", "nan", "x"),
        accepted("payload_then_more", "nan(1)2", "nan(1)", "2"),
        // Longer than any small buffer, and rounded as the whole text.
        accepted("exponent_past_the_thirty_first_character", "0.000000000000000000000000000001e32 ",
                 "0.000000000000000000000000000001e32", " "),
        whole("thousand_digits", std::string(500, '7') + "." + std::string(500, '3')),
        whole("halfway_above_one_rounds_to_even", above_one),
        // Zeros past the kept digits are no reason to round up.
        whole("halfway_above_one_padded_with_zeros", above_one + zeros),
        whole("just_above_halfway_above_one", above_one + zeros + "1"),
        whole("halfway_to_the_smallest_subnormal_rounds_to_even", below_smallest),
        whole("just_above_halfway_to_the_smallest_subnormal", below_smallest + zeros + "1"),
        whole("long_run_of_zeros_after_the_point", "0." + zeros + zeros + "123e2003"),
        whole("long_run_of_zeros_before_the_point", zeros + zeros + "1.5"),
        whole("huge_exponent", "1e99999999999999999999999999"),
        whole("huge_negative_exponent", "-1e-99999999999999999999999999"),
        whole("hexadecimal_halfway_rounds_to_even", "0x1.00000000000008"),
        whole("hexadecimal_just_above_halfway", "0x1.00000000000008" + zeros + "1"),
        whole("hexadecimal_long_run_of_zeros", "0x" + zeros + "1p-1074"),
        whole("hexadecimal_huge_exponent", "0x1p99999999999999999999"),
        // The longest texts the conversion is ever given: a sign, every
        // kept digit and a sticky one, and an exponent at the clamp.
        whole("longest_hexadecimal_text", "-0x" + std::string(900, 'f') + "p-99999999"),
        whole("longest_decimal_text", "-" + std::string(900, '9') + "e-99999999"),
        whole("longest_text_that_overflows", "-0x" + std::string(900, 'f') + "p+99999999"),

        // The start of a number is refused, quoted with the rest of its
        // token, and nothing after the token is taken.
        refused("exponent_sign_alone", "1e+ next", "1e+", " next"),
        refused("exponent_letter_alone", "1e", "1e"),
        refused("binary_exponent_letter_alone", "0x1p", "0x1p"),
        refused("ergs", "100ergs of energy", "100ergs", " of energy"),
        refused("exponent_sign_then_a_word", "1.5e-x", "1.5e-x"),
        refused("part_of_infinity", "infin", "infin"),
        refused("part_of_inf", "in x", "in", " x"),
        refused("part_of_nan", "na", "na"),
        refused("unclosed_payload", "nan(12 )", "nan(12", " )"),
        refused("payload_with_a_sign", "nan(1-2)", "nan(1-2)"),
        refused("sign_alone", "+ 1", "+", " 1"),
        refused("point_alone", ". 1", ".", " 1"),
        refused("point_then_exponent", "-.e5", "-.e5"),
        refused("bare_hexadecimal_prefix", "0x", "0x"),
        refused("hexadecimal_point_alone", "0x.p1", "0x.p1"),
        refused("hexadecimal_prefix_then_a_word", "0xg", "0xg"),
        refused("word", "zero 1", "zero", " 1"),
        refused("nul_bytes", std::string("\0\0 1", 4), "\\x00\\x00", " 1"),
        // The would-be number is read whole, and nothing of the token after
        // it once the quote is cut.
        refused("long_start_of_a_number", std::string(100, '1') + "e+x",
                std::string(40, '1') + "...", "x"),
        refused("token_cut_after_a_start_of_a_number", "1e+" + std::string(60, 'x') + " next",
                "1e+" + std::string(37, 'x') + "...", std::string(23, 'x') + " next"),
        {"empty", "", "", "", read_fault::ended},
        {"only_white_space", " \n\t", "", "", read_fault::ended},

        // A failing stream outranks whatever was read before the failure.
        failing("fails_before_the_bound", " \n"),
        failing("fails_within_the_digits", "12"),
        failing("fails_within_an_exponent", "1e"),
        failing("fails_within_a_word", "infin"),
        failing("fails_within_a_payload", "nan(ab"),
        failing("fails_within_a_refused_token", "zz"),
    };
}

class ReadReal : public testing::TestWithParam<real_case> { };

TEST_P(ReadReal, ReadsAsTheStandardsPercentLfAndRoundsToTheNearest)
{
    const real_case& c = GetParam();
    std::string bytes = c.input;
    std::FILE* in = c.then_fails ? testing_support::failing_after(bytes)
                                 : fmemopen(bytes.data(), bytes.size(), "r");
    ASSERT_NE(in, nullptr);

    const auto r = read_real(in);
    EXPECT_EQ(r.fault, c.fault);
    if (c.fault == read_fault::none) {
        char* end = nullptr;
        const double expected = std::strtod(c.number.c_str(), &end);
        ASSERT_EQ(*end, '\0') << "strtod should take the whole expected text";
        // Any quiet NaN of the typed sign will do: no payload is kept.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(r.value));
            EXPECT_EQ(std::signbit(r.value), std::signbit(expected));
        } else {
            EXPECT_EQ(bits(r.value), bits(expected)) << r.value << " for " << expected;
        }
    }
    EXPECT_EQ(std::string(r.found.text, r.found.size), c.found);
    EXPECT_EQ(r.error, c.fault == read_fault::read_error ? EIO : 0);
    if (!c.then_fails) {
        EXPECT_EQ(rest_of(in), c.left_unread);
    }
    std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadReal, testing::ValuesIn(real_cases()),
                         [](const testing::TestParamInfo<real_case>& test) {
                             return test.param.name;
                         });

// Ties and near-ties, normal and subnormal, whose nearest doubles came from
// an independent computation (tests/nearest_double_cases.py): some C
// libraries' strtod misrounds a few of them, so none is compared with it.
struct nearest_case {
    std::string name;
    std::string text;
    std::uint64_t bits;
};

void PrintTo(const nearest_case& c, std::ostream* os) { *os << c.name; }

std::vector<nearest_case> nearest_cases()
{
    return {
        {"hexadecimal_just_above_the_tie_below_the_smallest", "0x1.00000000000008p-1075",
         0x0000000000000001},
        {"hexadecimal_largest_subnormal_from_above_a_tie", "0x3ffffffffffffbp-1076",
         0x000fffffffffffff},
        {"hexadecimal_tie_below_the_smallest", "0x1p-1075", 0x0000000000000000},
        {"hexadecimal_tie_between_one_and_two_smallest", "0x3p-1075", 0x0000000000000002},
        {"hexadecimal_tie_below_the_smallest_normal", "0x0.fffffffffffff8p-1022",
         0x0010000000000000},
        {"hexadecimal_tie_above_one_to_even", "0x1.00000000000008p0", 0x3ff0000000000000},
        {"hexadecimal_tie_above_one_to_odd_neighbour", "0x1.00000000000018p0", 0x3ff0000000000002},
        {"hexadecimal_just_above_a_tie", "0x1.000000000000080000000000000000000001p0",
         0x3ff0000000000001},
        {"hexadecimal_tie_at_the_top", "0x1.fffffffffffff8p1023", 0x7ff0000000000000},
        {"hexadecimal_just_below_the_tie_at_the_top", "0x1.fffffffffffff7ffp1023",
         0x7fefffffffffffff},
        {"hexadecimal_negative_tie_to_zero", "-0x1p-1076", 0x8000000000000000},
        {"decimal_just_above_the_tie_below_the_smallest", exact_decimal(0x20000000000001, 1128),
         0x0000000000000001},
        {"decimal_just_below_the_tie_below_the_smallest", exact_decimal(0x1fffffffffffff, 1128),
         0x0000000000000000},
        {"decimal_tie_below_the_smallest", exact_decimal(0x1, 1075), 0x0000000000000000},
        {"decimal_tie_below_the_smallest_with_a_late_digit",
         exact_decimal(0x1, 1075) + std::string(300, '0') + "1", 0x0000000000000001},
        {"decimal_tie_between_one_and_two_smallest", exact_decimal(0x3, 1075), 0x0000000000000002},
        {"decimal_tie_between_two_and_three_smallest", exact_decimal(0x5, 1075),
         0x0000000000000002},
        {"decimal_largest_subnormal_from_above_a_tie", exact_decimal(0x3ffffffffffffb, 1076),
         0x000fffffffffffff},
        {"decimal_tie_below_the_smallest_normal", exact_decimal(0x1fffffffffffff, 1075),
         0x0010000000000000},
        {"decimal_tie_above_one_to_even", exact_decimal(0x20000000000001, 53), 0x3ff0000000000000},
        {"decimal_tie_above_one_to_odd_neighbour", exact_decimal(0x20000000000003, 53),
         0x3ff0000000000002},
        {"decimal_just_below_a_tie_above_one", exact_decimal(0x40000000000001, 54),
         0x3ff0000000000000},
        {"decimal_just_below_the_tie_below_the_smallest_normal",
         exact_decimal(0x3ffffffffffffd, 1076), 0x000fffffffffffff},
    };
}

class NearestDouble : public testing::TestWithParam<nearest_case> { };

TEST_P(NearestDouble, IsTheValueOfTheWholeTextTiesToEven)
{
    std::string bytes = GetParam().text;
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    ASSERT_NE(in, nullptr);
    const auto r = read_real(in);
    std::fclose(in);
    EXPECT_EQ(r.fault, read_fault::none);
    EXPECT_EQ(bits(r.value), GetParam().bits) << std::hexfloat << r.value;
}

INSTANTIATE_TEST_SUITE_P(Ties, NearestDouble, testing::ValuesIn(nearest_cases()),
                         [](const testing::TestParamInfo<nearest_case>& test) {
                             return test.param.name;
                         });

// Decimals at, just below and just above the midpoints between neighbouring
// doubles, across the range below 2^53: subnormal and normal, random
// significands, and the ones under a power of two, where some C libraries'
// strtod goes wrong. The midpoint of k * 2^-e and (k + 1) * 2^-e is written
// out exactly, its last digit a 5; below it ends in 49 instead, above in 51.
TEST(ReadReal, RoundsDecimalsAboutEveryKindOfMidpoint)
{
    std::mt19937_64 random(20261225);
    const auto read = [](std::string text) {
        std::FILE* in = fmemopen(text.data(), text.size(), "r");
        const auto r = read_real(in);
        std::fclose(in);
        return r;
    };
    int checked = 0;
    for (int e = 1074; e >= 1; e -= 53) {
        constexpr std::uint64_t top = std::uint64_t{1} << 52;
        std::vector<std::uint64_t> significands = {top, 2 * top - 1};
        for (int i = 0; i < 3; ++i)
            significands.push_back(top | (random() & (top - 1)));
        if (e == 1074)
            significands.push_back(1 + random() % (top - 1)); // a subnormal
        for (const std::uint64_t k : significands) {
            const std::string midpoint = exact_decimal(2 * k + 1, e + 1);
            ASSERT_EQ(midpoint.back(), '5') << midpoint;
            const std::string stem = midpoint.substr(0, midpoint.size() - 1);
            const double down = std::ldexp(static_cast<double>(k), -e);
            const double up = std::ldexp(static_cast<double>(k + 1), -e);
            const double even = k % 2 == 0 ? down : up;
            for (const auto& [text, expected] :
                 {std::pair{stem + "49", down}, {midpoint, even}, {stem + "51", up}}) {
                const auto r = read(text);
                EXPECT_EQ(r.fault, read_fault::none) << text;
                EXPECT_EQ(bits(r.value), bits(expected))
                    << text << " read as " << std::hexfloat << r.value << ", not " << expected;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// Numbers of millions of characters, made only when their test runs.
TEST(ReadReal, RoundsNumbersOfMillionsOfCharactersAsTheirWholeText)
{
    const std::string zeros(2'000'000, '0');
    for (const std::string& number : {"1" + zeros + "e-2000000", "0." + zeros + "1e2000001",
                                      std::string(20'000'000, '3') + "e-20000000"}) {
        std::string bytes = number;
        std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
        ASSERT_NE(in, nullptr);
        const auto r = read_real(in);
        std::fclose(in);
        EXPECT_EQ(r.fault, read_fault::none);
        EXPECT_EQ(bits(r.value), bits(std::strtod(number.c_str(), nullptr)))
            << number.size() << " characters";
    }
}

// Refusing a token reads no more of it than the message can quote: a
// stream of NUL bytes is not read to its end.
TEST(ReadReal, StopsReadingARefusedTokenAtTheCut)
{
    std::size_t given = 0;
    std::FILE* in = testing_support::repeating('\0', 1'000'000, given);
    ASSERT_NE(in, nullptr);

    const auto r = read_real(in);
    std::fclose(in);
    EXPECT_EQ(r.fault, read_fault::not_a_number);
    EXPECT_TRUE(r.found.cut);
    EXPECT_LE(given, 2 * console::shown_limit);
}

} // namespace
