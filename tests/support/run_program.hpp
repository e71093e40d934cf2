// Runs the built program as a user would: bytes on standard input, and
// standard output and error captured, or its streams redirected or closed.
#pragma once

#include <string>

namespace testing_support {

enum class streams {
    normal,
    stdout_full,   // >/dev/full
    stdout_closed, // >&-
    stdin_closed,  // <&-
};

struct run_result {
    std::string out;
    std::string err;
    int status; // the exit status, or 128 + the signal that ended it
};

run_result run_program(const std::string& input, streams how = streams::normal);

} // namespace testing_support
