// The dialogue table, read from its file: named texts, some of them worded
// per platform, and cases, each an input with the output, error line and
// exit status a program must give for it. The format is described at the
// top of tests/dialogue.table.
#pragma once

#include "table/run_program.hpp"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// Stands in an expected text for a printed NaN of either sign.
inline const std::string any_nan = "\x1b[a NaN]";

// One piece of a text as the file writes it: a quoted string repeated some
// number of times, or the name of a defined text.
struct piece {
    std::string literal;
    std::size_t times = 1;
    std::string name; // set for a reference
};

using pieces = std::vector<piece>;

// What one run of the program must write, and how it must end.
struct expected_run {
    pieces out, err;
    int status = 0;
};

struct table_case {
    std::string name;
    int line = 0;
    std::vector<std::string> platforms; // empty for every platform
    streams how = streams::normal;
    pieces cap; // the output may grow to this text's length
    std::vector<pieces> arguments;
    pieces in;
    std::uint64_t at = 0; // where in its file the input begins
    // One run, or more, each reading on from where the one before left.
    std::vector<expected_run> runs = std::vector<expected_run>(1);
    bool checks_rest = false;
    pieces rest; // what the program leaves unread of its input
};

struct dialogue_table {
    // For each name, its wording per platform; "" holds the common one.
    std::map<std::string, std::map<std::string, pieces>> texts;
    std::vector<std::string> platforms;
    std::vector<table_case> cases;
};

struct table_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

dialogue_table read_table(const std::string& path);

// The bytes of a text on the platform. Expected output is written with the
// platform's line end ("line_end", "\n" unless defined); input is not.
std::string expand(const dialogue_table& table, const pieces& text, const std::string& platform);
std::string expand_written(const dialogue_table& table, const pieces& text,
                           const std::string& platform);

// The text a name defines on the platform, or `fallback` where the table
// defines none.
std::string defined(const dialogue_table& table, const std::string& name,
                    const std::string& platform, const std::string& fallback);

bool runs_on(const table_case& c, const std::string& platform);

} // namespace testing_support
