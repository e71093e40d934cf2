// Runs the program under test as a user would, with bytes on standard
// input, and collects what it wrote and how it ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

enum class streams {
    normal,
    stdout_full,        // >/dev/full
    stdout_closed,      // >&-
    stdin_closed,       // <&-
    stdout_capped,      // a file that cannot grow past output_cap bytes
    stdout_reader_gone, // a pipe whose reading end is already closed
};

struct run_options {
    streams how = streams::normal;
    std::vector<std::string> arguments;
    std::size_t output_cap = 0; // for streams::stdout_capped
    std::string program = {};   // another build of the program, run instead
};

struct run_result {
    std::string out;
    std::string err;
    int status; // the exit status, or 128 + the signal that ended it
};

// The program under test: this build's own, or the one the build was
// configured to test, started through the launcher (an emulator) when it
// was built for another kind of machine. A run that ended before the
// program started is tried again, and said so if it never starts.
run_result run_program(const std::string& input, const run_options& options = {});

// In a child process: becomes the program under test, as run_program
// starts it, with the streams it already has. Never returns.
[[noreturn]] void become_program_under_test();

// Whether the program under test is a Windows program, which writes
// text-mode line ends and meets stream faults the Windows way.
bool for_windows();

// Whether the program under test is a WASI program, run by node, which
// gives it /dev/null in place of a closed standard stream and ignores
// SIGPIPE, so that a write to a pipe with no reader fails.
bool for_wasi();

} // namespace testing_support
