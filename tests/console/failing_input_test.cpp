// The dialogue over streams that fail partway: each value's read error is
// reported as a read error, naming that value, a prompt that cannot be
// written stops the run there, and in either case nothing is computed. A
// report line that is lost is the last thing written, and an output that
// fails only when it is closed is reported too.
#include "console/dialogue.hpp"
#include "support/captured_text.hpp"
#include "support/test_streams.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using testing_support::rest_of;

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
    // Digits already read do not make a bound of a failed read, nor does
    // the start of an exponent, nor the start of a word.
    {"within_the_left_bound", "12", EIO, bounds_prompt,
     "trapezoid: cannot read the left bound: Input/output error\n"},
    {"within_the_right_bound", "0 10", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"within_an_exponent", "0 1e", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"within_a_word", "0 infin", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"within_a_malformed_bound", "0 1e+x", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    // Converting the digits read so far must not take the failure's reason:
    // ldexp sets ERANGE for a hexadecimal bound that rounds up past the
    // largest double, and a C library's decimal conversion may do the same.
    {"after_a_hexadecimal_bound_rounded_past_the_largest", "0 0x1.fffffffffffff8p1023", EIO,
     bounds_prompt, "trapezoid: cannot read the right bound: Input/output error\n"},
    {"after_an_overflowing_bound", "0 1e400", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"after_an_underflowing_bound", "0 1e-320", EIO, bounds_prompt,
     "trapezoid: cannot read the right bound: Input/output error\n"},
    {"after_a_bound_with_its_own_errno", "0 1e400", EAGAIN, bounds_prompt,
     "trapezoid: cannot read the right bound: Resource temporarily unavailable\n"},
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

// Were the failure of the second prompt let pass, the count would be read,
// the area computed, and the report's write fail again with a second line.
TEST(FailingOutput, AtTheSecondPromptStopsTheRunBeforeTheCountIsRead)
{
    std::string bytes = "0 100\n4\n";
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    std::string shown;
    std::FILE* out = testing_support::full_after(shown, bounds_prompt.size());
    char* err_text = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_text, &err_size);
    ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);

    computed = false;
    const int status = console::run_dialogue(in, out, err, must_not_compute);
    std::fclose(err);
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_FALSE(computed);
    EXPECT_EQ(shown, bounds_prompt);
    EXPECT_EQ(std::string(err_text, err_size),
              "trapezoid: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(rest_of(in), "\n4\n");
    std::fclose(in);
    // Closing flushes again into the full stream; the run is over by then.
    std::fclose(out);
    std::free(err_text);
}

// At a terminal the first report line goes out on its own. Were its loss
// let pass, the second line would follow it once the device recovered,
// and the screen would show an answer under a failure.
TEST(FailingOutput, AfterALostReportLineWritesNothingMore)
{
    std::string bytes = "0 100\n4\n";
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    std::string shown;
    std::FILE* out = testing_support::failing_once_past(shown, both_prompts.size() + 1);
    testing_support::memory_stream err;
    ASSERT_TRUE(in != nullptr && out != nullptr && err.file != nullptr);
    ASSERT_EQ(std::setvbuf(out, nullptr, _IOLBF, BUFSIZ), 0);

    const int status = console::run_dialogue(in, out, err.file);
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_EQ(shown, both_prompts);
    EXPECT_EQ(err.close(), "trapezoid: cannot write to standard output: Input/output error\n");
    std::fclose(in);
    std::fclose(out);
}

// An unbuffered stream's failed write leaves nothing for fflush to fail
// on: only the stream's error flag tells of it.
TEST(FailingOutput, UnbufferedIsCaughtByItsErrorFlagBeforeAnythingIsRead)
{
    std::string bytes = "0 100\n4\n";
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    std::FILE* out = std::fopen("/dev/full", "w");
    testing_support::memory_stream err;
    ASSERT_TRUE(in != nullptr && out != nullptr && err.file != nullptr);
    ASSERT_EQ(std::setvbuf(out, nullptr, _IONBF, 0), 0);

    computed = false;
    EXPECT_EQ(console::run_dialogue(in, out, err.file, must_not_compute), EXIT_FAILURE);
    EXPECT_FALSE(computed);
    EXPECT_EQ(err.close(), "trapezoid: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(rest_of(in), bytes);
    std::fclose(in);
    std::fclose(out);
}

TEST(FailingOutput, ThatFailsOnlyWhenClosedIsReported)
{
    std::string bytes = "0 100\n4\n";
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    std::string shown;
    std::FILE* out = testing_support::failing_on_close(shown);
    testing_support::memory_stream err;
    ASSERT_TRUE(in != nullptr && out != nullptr && err.file != nullptr);

    EXPECT_EQ(console::run_dialogue(in, out, err.file), EXIT_SUCCESS);
    EXPECT_FALSE(console::close_output(out, err.file));
    EXPECT_EQ(shown,
              both_prompts
                  + "The approximate total area using\nthe trapezoidal method is: 14.204645");
    EXPECT_EQ(err.close(), "trapezoid: cannot write to standard output: Input/output error\n");
    std::fclose(in);
}

} // namespace
