// The dialogue over streams that fail partway: each value's read error is
// reported as a read error, naming that value, a prompt that cannot be
// written stops the run there, and in either case nothing is computed. A
// report line that is lost is the last thing written, and an output that
// fails only when it is closed is reported too.
#include "area/area.hpp"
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
    testing_support::memory_stream out;
    testing_support::memory_stream err;
    ASSERT_TRUE(in != nullptr && out.file != nullptr && err.file != nullptr);

    computed = false;
    const int status = console::run_dialogue(in, out.file, err.file, must_not_compute);
    std::fclose(in);
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_FALSE(computed);
    EXPECT_EQ(out.close(), c.out);
    EXPECT_EQ(err.close(), c.err);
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

double computing(double left, double right, std::int32_t subintervals)
{
    computed = true;
    return area::trapezoid_area(left, right, subintervals);
}

// An output that fails at some point of the typical dialogue: the run
// stops there and says why, and reads no further than it had to.
struct output_case {
    std::string name;
    std::FILE* (*open)(std::string& shown); // the output, and what reaches it
    int status;
    bool computes;
    std::string shown;
    std::string left_unread;
    bool fails_on_close; // close_output must report the failure too
    std::string err;
};

void PrintTo(const output_case& c, std::ostream* os) { *os << c.name; }

class FailingOutput : public testing::TestWithParam<output_case> { };

TEST_P(FailingOutput, StopsTheRunThereAndSaysWhy)
{
    const output_case& c = GetParam();
    std::string bytes = "0 100\n4\n";
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    std::string shown;
    std::FILE* out = c.open(shown);
    testing_support::memory_stream err;
    ASSERT_TRUE(in != nullptr && out != nullptr && err.file != nullptr);

    computed = false;
    EXPECT_EQ(console::run_dialogue(in, out, err.file, computing), c.status);
    EXPECT_EQ(computed, c.computes);
    EXPECT_EQ(rest_of(in), c.left_unread);
    std::fclose(in);
    if (c.fails_on_close) {
        EXPECT_FALSE(console::close_output(out, err.file));
    } else {
        // Closing flushes again into a failing stream; the run is over by
        // then.
        std::fclose(out);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(err.close(), c.err);
}

// The stream, buffered as `mode` says, or null if either step failed.
std::FILE* buffered(std::FILE* out, int mode)
{
    if (out != nullptr && std::setvbuf(out, nullptr, mode, BUFSIZ) != 0) {
        std::fclose(out);
        return nullptr;
    }
    return out;
}

const std::string report = "The approximate total area using\nthe trapezoidal method is: 14.204645";
const std::string no_space
    = "trapezoid: cannot write to standard output: No space left on device\n";
const std::string io_error = "trapezoid: cannot write to standard output: Input/output error\n";

const output_case output_cases[] = {
    // Were the failure of the second prompt let pass, the count would be
    // read, the area computed, and the report's write fail again with a
    // second line.
    {"at_the_second_prompt",
     [](std::string& shown) { return testing_support::full_after(shown, bounds_prompt.size()); },
     EXIT_FAILURE, false, bounds_prompt, "\n4\n", false, no_space},
    // At a terminal the first report line goes out on its own. Were its
    // loss let pass, the second line would follow it once the device
    // recovered, and the screen would show an answer under a failure.
    {"at_the_first_report_line",
     [](std::string& shown) {
         return buffered(testing_support::failing_once_past(shown, both_prompts.size() + 1),
                         _IOLBF);
     },
     EXIT_FAILURE, true, both_prompts, "\n", false, io_error},
    // An unbuffered stream's failed write leaves nothing for fflush to
    // fail on: only the stream's error flag tells of it.
    {"unbuffered_at_the_first_prompt",
     [](std::string&) { return buffered(std::fopen("/dev/full", "w"), _IONBF); }, EXIT_FAILURE,
     false, "", "0 100\n4\n", false, no_space},
    {"only_when_closed",
     [](std::string& shown) { return testing_support::failing_on_close(shown); }, EXIT_SUCCESS,
     true, both_prompts + report, "\n", true, io_error},
};

INSTANTIATE_TEST_SUITE_P(Streams, FailingOutput, testing::ValuesIn(output_cases),
                         [](const testing::TestParamInfo<output_case>& test) {
                             return test.param.name;
                         });

} // namespace
