// The dialogue over an input that fails partway: each value's read error
// is reported as a read error, naming that value, and nothing is computed.
#include "console/dialogue.hpp"
#include "support/failing_stream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct failing_case {
    std::string name;
    std::string input; // what the stream yields before it fails
    int error;         // the errno of the failure
    std::string out;
    std::string err;
};

void PrintTo(const failing_case& c, std::ostream* os) { *os << c.name; }

bool computed = false;

double must_not_compute(double, double, std::int32_t)
{
    computed = true;
    return 0.0;
}

class FailingInput : public testing::TestWithParam<failing_case> { };

TEST_P(FailingInput, IsReportedAsAReadErrorOfTheValueItStruck)
{
    const failing_case& c = GetParam();
    std::FILE* in = testing_support::failing_after(c.input, c.error);
    char* out_text = nullptr;
    std::size_t out_size = 0;
    char* err_text = nullptr;
    std::size_t err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);

    computed = false;
    const int status = console::run_dialogue(in, out, err, must_not_compute);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_FALSE(computed);
    EXPECT_EQ(std::string(out_text, out_size), c.out);
    EXPECT_EQ(std::string(err_text, err_size), c.err);
    std::free(out_text);
    std::free(err_text);
}

const std::string bounds_prompt = "Enter left and right bounds>";
const std::string both_prompts = bounds_prompt + "Enter number of subintervals>";

const failing_case failing_cases[] = {
    {"at_the_left_bound", "", EIO, bounds_prompt,
     "trapezoid: cannot read the left bound: Input/output error\n"},
    {"at_the_right_bound", "0 ", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"at_the_count", "0 100\n", EIO, both_prompts,
     "trapezoid: cannot read the number of subintervals: Input/output error\n"},
    // Digits already read do not make a count of a failed read.
    {"within_the_count", "0 100\n12", EIO, both_prompts,
     "trapezoid: cannot read the number of subintervals: Input/output error\n"},
    // Some C libraries fail a stream and leave errno at zero.
    {"without_a_reason", "0 100\n", 0, both_prompts,
     "trapezoid: cannot read the number of subintervals: read error\n"},
};

INSTANTIATE_TEST_SUITE_P(Streams, FailingInput, testing::ValuesIn(failing_cases),
                         [](const testing::TestParamInfo<failing_case>& test) {
                             return test.param.name;
                         });

} // namespace
