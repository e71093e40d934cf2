// The dialogue as a user meets it: the built program is run with bytes on
// standard input, and its exact output, error line and exit status are
// checked. The expected digits come from an independent computation of the
// same order of binary64 operations (tests/fixed_order.py).
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testing_support::run_program;
using testing_support::streams;

const std::string bounds_prompt = "Enter left and right bounds>";
const std::string count_prompt = "Enter number of subintervals>";
const std::string both_prompts = bounds_prompt + count_prompt;

struct dialogue_case {
    std::string name;
    std::string input;
    std::string out;
    std::string err;
    int status;
    streams how = streams::normal;
};

// Names the case, rather than dumping its bytes, in test listings.
void PrintTo(const dialogue_case& c, std::ostream* os) { *os << c.name; }

std::string report(const std::string& value)
{
    return "The approximate total area using\nthe trapezoidal method is: " + value;
}

// The C library decides how a NaN prints ("nan" or "-nan"); the sign is that
// of the NaN the hardware makes for 0/0 and for inf - inf.
std::string printed_default_nan()
{
    volatile double zero = 0.0;
    char text[16];
    std::snprintf(text, sizeof text, "%lf", zero / zero);
    return text;
}

struct answer {
    std::string name;
    std::string input;
    std::string value;
};

// Well-formed dialogues, with the digits the fixed order must give.
const std::vector<answer> answers = {
    // The worked example.
    {"typical", "0 100\n4\n", "14.204645"},
    {"single_subinterval", "0 100\n1\n", "14.222509"},
    {"two_subintervals", "0 100\n2\n", "14.208218"},
    {"reversed_bounds", "100 0\n4\n", "-14.204645"},
    {"negative_count", "0 100\n-4\n", "-3.555627"},
    {"equal_bounds", "5 5\n7\n", "0.000000"},
    // A negative zero.
    {"equal_bounds_negative_count", "5 5\n-1\n", "-0.000000"},
    {"smallest_count", "0 1\n-2147483648\n", "-0.000000"},
    {"unit_interval", "0 1\n10\n", "0.133298"},
    {"thousand_points", "0 1000\n1000\n", "268.451366"},
    {"symmetric_bounds", "-1000 1000\n37\n", "344.051219"},
    {"reversed_wide", "1000 -1000\n999\n", "-343.916565"},
    {"fractional_bounds", "-250.5 731.25\n12345\n", "189.127580"},
    {"tiny_interval", "1e-9 2e-9\n3\n", "0.000000"},
    {"drifting_step", "0.1 0.7\n3\n", "0.079968"},
    {"many_points", "0 0.5\n99999\n", "0.066628"},
    {"underflowing_heights", "-500000 0\n10\n", "3330.325000"},
    // Every digit of a value near 1e307 shows.
    {"huge_single", "0 500000\n1\n",
     "120874693302515673330350560783801660243322385068318376250802"
     "766167175306852813894059518152981729268358337491361754694656"
     "235475184591369551475748850338912967621724033706066376638008"
     "155781135065754486850284516163829376228483214492116258820721"
     "58078794817199097637526131168054316367872.000000"},
    // Stepping as a + k*h, or summing the heights before multiplying by h,
    // changes these digits.
    {"huge_stepped", "0 250000\n77777\n",
     "632426373553695927261806581611181854861723501049016983243022"
     "008658182485076827437720743569864393380059103722339231137441"
     "75397138689876295680.000000"},
    // Likewise.
    {"huge_stepped_fraction", "-3.7 545000.9\n1999\n",
     "243286650855090408008826631337162933240852113040188652285492"
     "024582509985105384979586092616623582697247208295581286746221"
     "737601478322790610749306168511127428674495995133915915356224"
     "918310619036960319859032499300166358810366213025092907421264"
     "626273732107225741832827931744315876409170648557761141617459"
     "200.000000"},
    // Stepping as a + k*h changes these digits.
    {"huge_drift", "0.1 550000.3\n997\n",
     "142669130032448628564478967519220698206615097038534501746131"
     "388675739321961113258394447227970083267489045480164644998843"
     "150405235415261597695152672450538736822989009244706257888769"
     "231014750942970989396055926633366187017891350534440379432835"
     "835490295225574400513651986308333918237099000402183692485362"
     "974720.000000"},
    // GCC, left to contract, fuses f(b) into the end-point sum on FMA targets.
    {"unfused_end_points", "225290.1 224680.309\n1\n",
     "-86145498444039027895263255855794560143986244403148203744301"
     "017843577634951573628764218193956989974337937033922595019839"
     "6092416.000000"},
    // Clang, left to contract, fuses h*f(x) + total on FMA targets.
    {"unfused_interior", "59074 60084.672\n7\n", "98874226158664829524905755148288000.000000"},
    // Likewise.
    {"unfused_interior_short", "60463.851 60654.992\n4\n",
     "60616058872120230954055706756513792.000000"},
    // Forms of the same input: every one of these is 0, 100 and 4.
    {"bounds_on_separate_lines", "0\n100\n4\n", "14.204645"},
    {"all_on_one_line", "0 100 4", "14.204645"},
    {"tabs_blank_lines_and_crlf", "\t0\t\r\n\n  100 \r\n\v 4\r\n", "14.204645"},
    {"signs_and_exponents", "+0 +1e2\n+4\n", "14.204645"},
    {"hexadecimal_bounds", "0x0 0x1.9p6\n4\n", "14.204645"},
    {"leading_zeros_in_count", "0 100\n0000000000000000000004\n", "14.204645"},
    {"count_with_a_point", "0 100\n4.9\n", "14.204645"},
    {"count_followed_by_text", "0 100\n4abc def\n", "14.204645"},
    {"trailing_garbage_after_count", "0 100\n4\nthis is never read\xff", "14.204645"},
    // Values out of range travel through as IEEE values.
    {"zero_subintervals", "0 100\n0\n", "inf"},
    {"zero_subintervals_reversed", "100 0\n0\n", "-inf"},
    {"overflowing_heights", "0 560000\n3\n", "inf"},
    {"overflowing_bound", "0 1e999\n3\n", "inf"},
    {"infinite_left_bound", "-inf 0\n1\n", "inf"},
    {"infinite_right_bound", "0 -infinity\n1\n", "-inf"},
};

std::vector<dialogue_case> cases()
{
    std::vector<dialogue_case> all;
    for (const auto& a : answers)
        all.push_back({"answers_" + a.name, a.input, both_prompts + report(a.value), "", 0});

    const std::string nan = printed_default_nan();
    all.push_back(
        {"answers_equal_bounds_zero_subintervals", "5 5\n0\n", both_prompts + report(nan), "", 0});
    all.push_back({"answers_infinite_left_bound_stepping", "1e400 1\n3\n",
                   both_prompts + report(nan), "", 0});

    // Refusals: the prompts shown so far, one line on stderr, status 1.
    const auto at_bounds = [&](std::string name, std::string input, std::string message) {
        all.push_back({"refuses_" + name, input, bounds_prompt, "trapezoid: " + message + "\n", 1});
    };
    const auto at_count = [&](std::string name, std::string input, std::string message) {
        all.push_back({"refuses_" + name, input, both_prompts, "trapezoid: " + message + "\n", 1});
    };
    at_bounds("empty_input", "", "expected the left bound, but the input ended");
    at_bounds("blank_input", " \n\t\n", "expected the left bound, but the input ended");
    at_bounds("one_bound", "0\n", "expected the right bound, but the input ended");
    at_bounds("word_for_left_bound", "zero 100\n4\n", "expected the left bound, found \"zero\"");
    at_bounds("word_for_right_bound", "0 hundred\n4\n",
              "expected the right bound, found \"hundred\"");
    at_bounds("decimal_comma", "0,5 1\n4\n", "expected the right bound, found \",5\"");
    at_bounds("lone_minus", "0 - 1\n4\n", "expected the right bound, found an incomplete number");
    at_bounds("bare_hex_prefix", "0x 1\n4\n",
              "expected the left bound, found an incomplete number");
    at_bounds("long_token_is_cut", std::string(100, 'z') + " 1\n4\n",
              "expected the left bound, found \"" + std::string(40, 'z') + "...\"");
    at_bounds("control_bytes_are_escaped", std::string("\x01\xff\"\\ 1\n4\n"),
              "expected the left bound, found \"\\x01\\xff\\\"\\\\\"");
    at_count("no_count", "0 100\n", "expected the number of subintervals, but the input ended");
    at_count("word_for_count", "0 100\nfour\n",
             "expected the number of subintervals, found \"four\"");
    at_count("count_sign_alone", "0 100\n-\n", "expected the number of subintervals, found \"-\"");
    at_count("count_sign_then_word", "0 100\n+x\n",
             "expected the number of subintervals, found \"+x\"");
    at_count("count_starting_with_point", "0 100\n.5\n",
             "expected the number of subintervals, found \".5\"");
    at_count("nul_byte_for_count", std::string("0 100\n\0\n", 8),
             "expected the number of subintervals, found \"\\x00\"");

    // Counts outside 32 bits: "%d" would wrap 4294967297 to 1 and run.
    const auto out_of_range = [&](std::string name, std::string count, std::string shown) {
        at_count(name, "0 100\n" + count + "\n",
                 "the number of subintervals must be from -2147483648 to 2147483647, found \""
                     + shown + "\"");
    };
    out_of_range("one_past_largest_count", "2147483648", "2147483648");
    out_of_range("one_below_smallest_count", "-2147483649", "-2147483649");
    out_of_range("count_that_wraps_to_one", "4294967297", "4294967297");
    out_of_range("twenty_digit_count", "99999999999999999999", "99999999999999999999");
    out_of_range("thousand_digit_count", "1" + std::string(999, '0'),
                 "1" + std::string(39, '0') + "...");

    // Streams that fail.
    all.push_back({"fails_on_full_output", "0 100\n4\n", "",
                   "trapezoid: cannot write to standard output: No space left on device\n", 1,
                   streams::stdout_full});
    all.push_back({"fails_on_closed_output", "0 100\n4\n", "",
                   "trapezoid: cannot write to standard output: Bad file descriptor\n", 1,
                   streams::stdout_closed});
    all.push_back({"fails_on_closed_input", "", bounds_prompt,
                   "trapezoid: cannot read the left bound: Bad file descriptor\n", 1,
                   streams::stdin_closed});
    return all;
}

class Dialogue : public testing::TestWithParam<dialogue_case> { };

TEST_P(Dialogue, WritesExactlyWhatTheUserShouldSee)
{
    const dialogue_case& c = GetParam();
    const auto result = run_program(c.input, c.how);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dialogue, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dialogue_case>& test) {
                             return test.param.name;
                         });

} // namespace
