// The dialogue as a user meets it: the built program is run with bytes on
// standard input, and its exact output, error line and exit status are
// checked. The expected digits come from an independent computation of the
// same order of binary64 operations (tests/fixed_order.py).
//
// The same table checks every build of the program, cross builds under
// their emulator included. A few expectations are stated once for the
// platform, never per row: text mode writes "\r\n" where Windows has it,
// and a stream fault is worded as the platform's C library words it. A
// NaN's sign is not the program's to set (processors and C libraries give
// it as they please), so a NaN may print as "nan" or "-nan" anywhere.
#include "support/program_under_test.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::run_options;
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
    run_options run = {};
};

// Names the case, rather than dumping its bytes, in test listings.
void PrintTo(const dialogue_case& c, std::ostream* os) { *os << c.name; }

std::string report(const std::string& value)
{
    return "The approximate total area using\nthe trapezoidal method is: " + value;
}

// Stands for a printed NaN, of either sign.
const std::string any_nan = "<a NaN>";

run_options on(streams how, std::size_t output_cap = 0)
{
    run_options run;
    run.how = how;
    run.output_cap = output_cap;
    return run;
}

run_options with_arguments(std::vector<std::string> arguments)
{
    run_options run;
    run.arguments = std::move(arguments);
    return run;
}

// How the platform's C library words the faults of its own streams. Tests
// here make them as POSIX descriptors; a Windows program sees wine's
// translation of each, through the Windows C runtime, which reports most of
// them as an invalid argument. A WASI program run by node cannot meet a
// closed stream at all (node puts /dev/null in its place, so "" stands for
// that), and meets a pipe with no reader as a failed write.
struct stream_faults {
    std::string closed_input;
    std::string closed_output;
    std::string too_large;
    bool ended_by_sigpipe;
    std::string no_reader;
};

const stream_faults& stream_faults_of_the_platform()
{
    static const stream_faults posix{"Bad file descriptor", "Bad file descriptor", "File too large",
                                     true, ""};
    static const stream_faults windows{"Invalid argument", "Bad file descriptor",
                                       "Invalid argument", false, "Invalid argument"};
    static const stream_faults wasi{"", "", "File too large", false, "Broken pipe"};
    if (testing_support::for_windows())
        return windows;
    return testing_support::for_wasi() ? wasi : posix;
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
    // Steps of about 2863 ulps of the abscissa, so every x + h rounds.
    {"tiny_steps", "550000 550000.000001\n3\n",
     "173933629856873284131905369918120650517175485836337312759552"
     "533280434541707217615852337744955090557385030198331760494549"
     "075470262076242754726981855493751095870828135217345042466273"
     "949455913576072150333535544668409489138055092831878439998230"
     "325770669161755164027013552645446736492975672650562011136.00"
     "0000"},
    {"drifting_step", "0.1 0.7\n3\n", "0.079968"},
    {"many_points", "0 0.5\n99999\n", "0.066628"},
    {"underflowing_heights", "-500000 0\n10\n", "3330.325000"},
    // All 281 digits of the integer part show, and folding the scale into
    // the exponent changes them.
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
    // Only forming the step as (b - a) * (1/n), instead of dividing,
    // changes digits here that the row above leaves alone.
    {"huge_stepped_fraction", "-3.7 545000.9\n1990\n",
     "243308347699702033389374012761868328144522251122157810177635"
     "288614447761377233525904130256666977251038106178141368273677"
     "051509555238735279039502833878293708193559658424276432252636"
     "324779635577449741107592961546642697256192786958809338924887"
     "045913318849212128051388847808488477365003785130023251219578"
     "880.000000"},
    // Near the top of the range: (f(a) + f(b)) * m is finite, but the same
    // sum times h, halved afterwards, would overflow.
    {"end_points_near_the_top", "559318 559324\n1\n",
     "143061031314135637350409023946388289853926105209805751096205"
     "276633534209774729045990587794130027879957507840439447100712"
     "161064236042721723022629131397267052176788383051507099919320"
     "275391114488581897340719888347418635238121479986803131319501"
     "975698046568805453544841222113121220245129753035635758862943"
     "727386624.000000"},
    // GCC, left to contract, fuses f(b) into the end-point sum on FMA targets.
    {"unfused_end_points", "225290.1 224680.309\n1\n",
     "-86145498444039027895263255855794560143986244403148203744301"
     "017843577634951573628764218193956989974337937033922595019839"
     "6092416.000000"},
    // GCC and clang, left to contract, fuse f(x) * h + total on FMA targets.
    {"unfused_interior", "59074 60084.672\n7\n", "98874226158664829524905755148288000.000000"},
    // Forms of the same input: every one of these is 0, 100 and 4.
    {"bounds_on_separate_lines", "0\n100\n4\n", "14.204645"},
    {"all_on_one_line", "0 100 4", "14.204645"},
    {"tabs_blank_lines_and_crlf", "\t0\t\r\n\n  100 \r\n\v 4\r\n", "14.204645"},
    {"signs_and_exponents", "+0 +1e2\n+4\n", "14.204645"},
    {"hexadecimal_bounds", "0x0 0x1.9p6\n4\n", "14.204645"},
    {"cases_of_letters", "0X0 1E2\n4\n", "14.204645"},
    // The exponent lies past the 31st character.
    {"long_bound", "0 0.000000000000000000000000000001e32\n4\n", "14.204645"},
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
    {"words_in_any_case", "-Inf INFINITY\n1\n", "inf"},
};

// Exactly halfway between 500001 and the next binary64 above it.
const std::string halfway_above_500001 = "500001.00000000002910383045673370361328125";

std::vector<dialogue_case> cases()
{
    std::vector<dialogue_case> all;
    for (const auto& a : answers)
        all.push_back({"answers_" + a.name, a.input, both_prompts + report(a.value), "", 0});

    all.push_back({"answers_equal_bounds_zero_subintervals", "5 5\n0\n",
                   both_prompts + report(any_nan), "", 0});
    all.push_back({"answers_infinite_left_bound_stepping", "1e400 1\n3\n",
                   both_prompts + report(any_nan), "", 0});

    // A bound rounds as the C library's strtod rounds its whole text: the
    // exact halfway point to even, and the same point with a 1 nine hundred
    // digits further on upwards.
    all.push_back({"answers_halfway_bound_rounded_to_even", "0 " + halfway_above_500001 + "\n1\n",
                   both_prompts
                       + report("121028422711803290780364718471569896137690310370772727041875"
                                "683366124875819665374104180530728810702391333198600628435527"
                                "822468873740000366192850771896499948336109442415937565416209"
                                "018726102378933347262436250496145608501960933381513948834735"
                                "15423312330501251194237989288292655300608.000000"),
                   "", 0});
    all.push_back({"answers_bound_just_above_halfway",
                   "0 " + halfway_above_500001 + std::string(900, '0') + "1\n1\n",
                   both_prompts
                       + report("121028422711817055168058720980239125571631120797189214648827"
                                "689553549092935611770675356916344312908315778208589769215504"
                                "162968546396543206898079208718320860434890653800940786092828"
                                "408087388055646397074724887246006413109666685946253302928260"
                                "72291394854159461513426841044772884316160.000000"),
                   "", 0});

    // Command-line arguments change nothing, whatever they look like.
    all.push_back({"ignores_arguments", "0 100\n4\n", both_prompts + report("14.204645"), "", 0,
                   with_arguments({"--help", "-", "5 5", "-2147483648", ""})});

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
    at_bounds("lone_minus", "0 - 1\n4\n", "expected the right bound, found \"-\"");
    at_bounds("bare_hex_prefix", "0x 1\n4\n", "expected the left bound, found \"0x\"");
    // The start of a number is not a number: scanf in glibc would read
    // each of these bounds as 1 (or 100, or inf), and compute.
    at_bounds("exponent_sign_without_digits", "0 1e+ 4", "expected the right bound, found \"1e+\"");
    at_bounds("exponent_without_digits", "0 1e 4", "expected the right bound, found \"1e\"");
    at_bounds("binary_exponent_without_digits", "0 0x1p 4",
              "expected the right bound, found \"0x1p\"");
    at_bounds("exponent_letter_then_a_word", "100ergs 5 4",
              "expected the left bound, found \"100ergs\"");
    at_bounds("part_of_infinity", "infin 4", "expected the left bound, found \"infin\"");
    at_bounds("exponent_sign_then_a_word", "0 1.5e-x 4",
              "expected the right bound, found \"1.5e-x\"");
    at_bounds("unclosed_nan_payload", "nan(7 1 4", "expected the left bound, found \"nan(7\"");
    at_bounds("long_token_is_cut", std::string(100, 'z') + " 1\n4\n",
              "expected the left bound, found \"" + std::string(40, 'z') + "...\"");
    at_bounds("control_bytes_are_escaped", std::string("\x01\xff\x7f\"\\ 1\n4\n"),
              "expected the left bound, found \"\\x01\\xff\\x7f\\\"\\\\\"");
    // An escape that begins just before the cut is kept whole.
    at_bounds("escape_just_before_the_cut", std::string(39, 'z') + "\x01zz 1\n4\n",
              "expected the left bound, found \"" + std::string(39, 'z') + "\\x01...\"");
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

    // A count outside 32 bits is refused whole, with the range it must lie
    // in; "%d" would wrap this one to 1 and run. The reader's own tests
    // hold the boundaries.
    at_count("count_that_wraps_to_one", "0 100\n4294967297\n",
             "the number of subintervals must be from -2147483648 to 2147483647, found "
             "\"4294967297\"");
    // The longest message there is, whole up to its closing quote.
    at_count("longest_message", "0 100\n-" + std::string(60, '9') + "\n",
             "the number of subintervals must be from -2147483648 to 2147483647, found \"-"
                 + std::string(39, '9') + "...\"");

    // Streams that fail. The first write is the first prompt, so a full
    // or closed output stops the run before anything is read.
    const stream_faults& faults = stream_faults_of_the_platform();
    const auto failing = [&](std::string name, std::string out, std::string message,
                             run_options how) {
        all.push_back({"fails_" + name, "0 100\n4\n", out, "trapezoid: " + message + "\n", 1, how});
    };
    const std::string cannot_write = "cannot write to standard output: ";
    failing("on_full_output", "", cannot_write + "No space left on device",
            on(streams::stdout_full));
    if (!faults.closed_output.empty()) {
        failing("on_closed_output", "", cannot_write + faults.closed_output,
                on(streams::stdout_closed));
    } else {
        all.push_back({"writes_nowhere_for_a_closed_output", "0 100\n4\n", "", "", 0,
                       on(streams::stdout_closed)});
    }
    if (!faults.closed_input.empty()) {
        all.push_back({"fails_on_closed_input", "", bounds_prompt,
                       "trapezoid: cannot read the left bound: " + faults.closed_input + "\n", 1,
                       on(streams::stdin_closed)});
    } else {
        all.push_back({"reads_a_closed_input_as_an_empty_one", "", bounds_prompt,
                       "trapezoid: expected the left bound, but the input ended\n", 1,
                       on(streams::stdin_closed)});
    }
    // The report's own write can fail too, after both prompts got out, and
    // may leave part of the report behind.
    // The second prompt that cannot be written stops the run there.
    failing("on_second_prompt", bounds_prompt, cannot_write + faults.too_large,
            on(streams::stdout_capped, bounds_prompt.size()));
    failing("on_report_write", both_prompts, cannot_write + faults.too_large,
            on(streams::stdout_capped, both_prompts.size()));
    failing(
        "partway_through_the_report", both_prompts + "The approximate",
        cannot_write + faults.too_large,
        on(streams::stdout_capped, both_prompts.size() + std::string("The approximate").size()));
    // A reader that has gone ends the program by SIGPIPE, as it does any
    // Unix filter, with nothing said. Windows has no such signal, node
    // ignores it, and there the write fails like any other.
    if (faults.ended_by_sigpipe) {
        all.push_back({"dies_when_its_reader_has_gone", "0 100\n4\n", "", "", 128 + 13,
                       on(streams::stdout_reader_gone)});
    } else {
        failing("when_its_reader_has_gone", "", cannot_write + faults.no_reader,
                on(streams::stdout_reader_gone));
    }
    return all;
}

// The expected text as this platform's program writes it.
std::string as_written(std::string text)
{
    if (testing_support::for_windows()) {
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 2))
            text.replace(at, 1, "\r\n");
    }
    return text;
}

// The expected output, with a NaN of the sign the program printed, if it
// printed one where a NaN is expected.
std::string with_nan_as_printed(std::string expected, const std::string& out)
{
    const std::size_t at = expected.find(any_nan);
    if (at == std::string::npos)
        return expected;
    const bool negative = at <= out.size() && out.compare(at, 4, "-nan") == 0;
    return expected.replace(at, any_nan.size(), negative ? "-nan" : "nan");
}

void check(const dialogue_case& c, const run_options& run)
{
    const auto result = run_program(c.input, run);
    EXPECT_EQ(result.out, with_nan_as_printed(as_written(c.out), result.out));
    EXPECT_EQ(result.err, as_written(c.err));
    EXPECT_EQ(result.status, c.status);
}

class Dialogue : public testing::TestWithParam<dialogue_case> { };

TEST_P(Dialogue, WritesExactlyWhatTheUserShouldSee) { check(GetParam(), GetParam().run); }

INSTANTIATE_TEST_SUITE_P(Cases, Dialogue, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dialogue_case>& test) {
                             return test.param.name;
                         });

// Contraction into FMA changes printed digits, and only code built for a
// target that has FMA can contract. So the program is built a second time
// for such a target, and the same table runs against it wherever the
// processor has FMA.
class DialogueBuiltForFma : public testing::TestWithParam<dialogue_case> { };

TEST_P(DialogueBuiltForFma, WritesExactlyWhatTheUserShouldSee)
{
    if (testing_support::fma_program[0] == '\0')
        GTEST_SKIP() << "this build has no FMA variant of the program";
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "this processor has no FMA";
#endif
    run_options run = GetParam().run;
    run.program = testing_support::fma_program;
    check(GetParam(), run);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogueBuiltForFma, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dialogue_case>& test) {
                             return test.param.name;
                         });

} // namespace
