// The table's runner is what every build's dialogue is checked by, so it is
// tested itself: against a program that is wrong on purpose in each way a
// broken build could be, it must fail exactly the cases that show it, and
// it must refuse a table that would check less than it seems to.
#include "support/become.hpp"
#include "table/run_program.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::run_program;
using testing_support::run_result;

// The runner is started with SIGPIPE ignored, as CTest, a shell's trap or a
// CI system may start it: the program under test must still meet SIGPIPE's
// default action.
run_result run_runner(const std::vector<std::string>& words)
{
    std::vector<std::string> command
        = {"sh", "-c", "trap '' PIPE; exec \"$@\"", "sh", TABLE_RUNNER};
    command.insert(command.end(), words.begin(), words.end());
    return run_program(command, "");
}

std::string last_line(const std::string& text)
{
    const std::size_t end = text.size() - (text.ends_with('\n') ? 1 : 0);
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

// The names of the cases the runner says failed.
std::set<std::string> failed_cases(const std::string& out)
{
    std::set<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("FAIL "))
            names.insert(line.substr(5, line.find(' ', 5) - 5));
    }
    return names;
}

struct wrong_program_case {
    std::string platform;
    std::string mode;
    std::set<std::string> failed;
};

void PrintTo(const wrong_program_case& c, std::ostream* os) { *os << c.platform << "_" << c.mode; }

class AgainstAWrongProgram : public testing::TestWithParam<wrong_program_case> { };

// The cases whose program leaves some of its input, or reads it in runs.
const std::set<std::string> leaves_input
    = {"leaves_its_input_after_a_nul", "leaves_its_input_past_4_gib",
       "leaves_its_input_with_the_rest_first", "runs_twice_on_one_file", "leaves_a_pipe_its_rest"};

std::set<std::string> with(std::set<std::string> names, const std::set<std::string>& more)
{
    names.insert(more.begin(), more.end());
    return names;
}

// Every case of the runner's table that compares output; the one whose
// program dies by SIGPIPE writes nothing that any mode changes. The one on
// a full disk loses whatever the program writes on its standard output.
const std::set<std::string> posix_with_output
    = with({"copies_one_line", "copies_two_lines", "passes_arguments", "runs_on_posix_only",
            "prints_nans_of_either_sign"},
           leaves_input);
const std::set<std::string> posix_compared
    = with({"copies_nothing", "writes_to_a_full_disk"}, posix_with_output);

// On Windows every line end is "\r\n", so the right program fails each
// case with a line.
const std::set<std::string> windows_with_line_ends
    = with({"copies_one_line", "copies_nothing", "copies_two_lines", "passes_arguments",
            "runs_on_windows_only", "prints_nans_of_either_sign", "writes_to_a_full_disk"},
           leaves_input);

const wrong_program_case wrong_program_cases[] = {
    {"posix", "right", {}},
    // Output past the expected, or short of it.
    {"posix", "extra", with({"copies_nothing"}, posix_with_output)},
    {"posix", "short", posix_with_output},
    // A status of 0 where another is expected.
    {"posix", "status", posix_compared},
    // The right texts on each other's streams.
    {"posix", "swapped", posix_compared},
    {"posix", "silent_err", posix_compared},
    // The right texts, then death by a signal.
    {"posix", "signal", posix_compared},
    // Line ends are the platform's.
    {"posix", "crlf", posix_compared},
    // A case that only one platform runs is run there, and only there.
    {"posix", "posix_row", {"runs_on_posix_only"}},
    // What it leaves of its input is checked too.
    {"posix", "greedy", leaves_input},
    {"windows", "crlf", {}},
    {"windows", "right", windows_with_line_ends},
    {"windows", "posix_row", windows_with_line_ends},
};

TEST_P(AgainstAWrongProgram, FailsExactlyTheCasesThatShowIt)
{
    const wrong_program_case& c = GetParam();
    const run_result result
        = run_runner({"--platform", c.platform, RUNNER_TABLE, "--", WRONG_PROGRAM, c.mode});
    EXPECT_EQ(failed_cases(result.out), c.failed) << result.out;
    // Thirteen cases run on either platform, and the other's own case is
    // skipped.
    EXPECT_EQ(last_line(result.out),
              "table: " + std::to_string(13 - c.failed.size()) + " passed, "
                  + std::to_string(c.failed.size()) + " failed, 1 skipped");
    EXPECT_EQ(result.status, c.failed.empty() ? 0 : 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, AgainstAWrongProgram, testing::ValuesIn(wrong_program_cases),
                         [](const testing::TestParamInfo<wrong_program_case>& test) {
                             return test.param.platform + "_" + test.param.mode;
                         });

struct bad_table_case {
    std::string name;
    std::string table;
    std::string complaint; // what the runner's message must hold
};

void PrintTo(const bad_table_case& c, std::ostream* os) { *os << c.name; }

class ABadTable : public testing::TestWithParam<bad_table_case> { };

TEST_P(ABadTable, IsRefusedWithAReason)
{
    const bad_table_case& c = GetParam();
    char path[] = "/tmp/runner_test_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, c.table.data(), c.table.size()), static_cast<ssize_t>(c.table.size()));
    close(fd);

    const run_result result = run_runner({path, "--", WRONG_PROGRAM});
    unlink(path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.complaint), std::string::npos) << result.err;
}

const std::string platforms = "platforms posix windows\n";
const std::string good_case = "case fine\nin \"x\"\nout \"x\"\nerr \"note\\n\"\nstatus 3\n";

const bad_table_case bad_table_cases[] = {
    {"no_platforms_line", good_case, "the platforms line must come first"},
    {"empty_platforms_line", "platforms\n" + good_case, "platforms names none"},
    {"unknown_key", platforms + good_case + "expect \"x\"\n", "unknown key expect"},
    {"stray_line", platforms + "a stray line of prose\n" + good_case, "a before the first case"},
    {"stray_indented_line", platforms + "  \"more\"\n" + good_case,
     "an indented line continues no text"},
    {"undeclared_platform", platforms + good_case + "only plan9\n", "no such platform: plan9"},
    {"undeclared_platform_of_a_wording", platforms + "define x for plan9 \"y\"\n" + good_case,
     "no such platform: plan9"},
    {"case_on_no_platform", platforms + good_case + "only\n", "a case that runs on no platform"},
    {"two_only_lines", platforms + good_case + "only posix\nonly windows\n", "a second only line"},
    {"words_after_a_status", platforms + good_case + "status 1 2\n",
     "more on the line than status takes"},
    {"a_status_that_is_no_count", platforms + good_case + "status -1\n", "expected a count"},
    {"unknown_streams", platforms + good_case + "streams stdout_lost\n", "no such kind of streams"},
    // Narrowed to one platform, the only case of a kind leaves the other
    // unchecked.
    {"a_kind_of_streams_one_platform_never_meets",
     platforms + good_case + "case full\nonly posix\nstreams stdout_full\nstatus 1\n",
     "no case checks stdout_full streams on windows"},
    {"no_case", platforms, "holds no case"},
    {"two_cases_of_one_name", platforms + good_case + good_case, "a second case is named fine"},
};

INSTANTIATE_TEST_SUITE_P(Tables, ABadTable, testing::ValuesIn(bad_table_cases),
                         [](const testing::TestParamInfo<bad_table_case>& test) {
                             return test.param.name;
                         });

TEST(TheRunner, RefusesAPlatformTheTableDoesNotDeclare)
{
    const run_result result = run_runner({"--platform", "wasi", RUNNER_TABLE, "--", WRONG_PROGRAM});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("the table knows no platform wasi"), std::string::npos) << result.err;
}

TEST(TheRunner, RefusesACaseTheTableDoesNotHave)
{
    const run_result result
        = run_runner({"--case", "copies_everything", RUNNER_TABLE, "--", WRONG_PROGRAM});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("the table has no case copies_everything"), std::string::npos)
        << result.err;
}

} // namespace

// Programs started at the same time from many threads, as the runner starts
// its cases: none may inherit another's temporary files, which a file made
// first and marked close-on-exec only afterwards would hand to a program
// forked in between.
TEST(TheRunner, StartsEachProgramWithNoneOfAnotherCasesFiles)
{
    constexpr std::size_t threads = 8;
    constexpr int runs_each = 40;
    const std::string input("one\0two\0", 8);
    std::vector<std::string> faults(threads);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&faults, &input, t] {
            testing_support::run_options options;
            options.runs = 2;
            for (int i = 0; i < runs_each && faults[t].empty(); ++i) {
                for (const run_result& result :
                     testing_support::run_programs({WRONG_PROGRAM}, input, options)) {
                    if (result.status != 3)
                        faults[t] = result.err;
                }
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
}

// What execvp is handed: every word, in order, and the null pointer without
// which it reads on past the vector.
TEST(TheRunner, HandsExecEveryWordAndTheNullPointerAfterThem)
{
    const std::vector<std::string> words = {"program", "two words", ""};
    const std::vector<char*> argv = testing_support::argument_vector(words);
    ASSERT_EQ(argv.size(), words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(argv[i], words[i].c_str());
    EXPECT_EQ(argv.back(), nullptr);
}

