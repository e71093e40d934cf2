// The program's whole user interface: two prompts, three values read, and
// a two-line report, over whatever streams it is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace console {

struct inputs {
    double left;
    double right;
    std::int32_t subintervals;
};

// Writes each prompt, flushed so the user sees it before the read waits,
// and reads the bounds and then the count. On bad input, the end of input,
// or a failed write, says why in one "trapezoid: " line on err and returns
// nothing.
std::optional<inputs> ask_inputs(std::FILE* in, std::FILE* out, std::FILE* err);

// Writes the two report lines and flushes them. Returns the exit status:
// 0 only once the report has really been written.
int write_report(std::FILE* out, std::FILE* err, double area);

// One run of the program: ask, compute, report. Returns the exit status.
int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace console
