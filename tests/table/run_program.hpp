// Runs a program as a user would, with bytes on standard input and its
// streams set up as a case asks, and collects what it wrote and how it
// ended. Safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

enum class streams {
    normal,
    stdout_full,        // >/dev/full
    stdout_closed,      // >&-
    stdin_closed,       // <&-
    stdin_pipe,         // input through a pipe, which cannot be sought
    stdout_capped,      // a file that cannot grow past output_cap bytes
    stdout_reader_gone, // a pipe whose reading end is already closed
};

struct run_options {
    streams how = streams::normal;
    std::vector<std::string> arguments;
    std::size_t output_cap = 0; // for streams::stdout_capped
    // Whether the program starts with SIGXFSZ ignored, for streams::stdout_capped;
    // it starts with the default action otherwise.
    bool file_size_signal_ignored = false;
    // How many times the program runs, one run after another, each reading
    // on from where the one before left its input.
    int runs = 1;
    // Where in its file the input begins, and standard input with it: the
    // bytes before it are a hole, which costs no disk.
    std::uint64_t input_offset = 0;
};

struct run_result {
    std::string out;
    std::string err;
    int status;       // the exit status, or 128 + the signal that ended it
    std::string rest; // the input from where the program left it: a file's offset, or
                      // what it did not read of a pipe
};

// Runs `command`: the program, or a launcher (an emulator) and its words
// with the program last, followed by the case's arguments. A run that
// ended before the program started is tried again, and said so in `err`
// if it never starts.
run_result run_program(const std::vector<std::string>& command, const std::string& input,
                       const run_options& options = {});

// The same, options.runs times over one input, a result for each run; the
// last one's `rest` is what all of them left.
std::vector<run_result> run_programs(const std::vector<std::string>& command,
                                     const std::string& input, const run_options& options);

} // namespace testing_support
