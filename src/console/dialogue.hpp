// The program's whole user interface: two prompts, three values read, and
// a two-line report, over whatever streams it is given.
#pragma once

#include "area/area.hpp"

#include <cstdint>
#include <cstdio>

namespace console {

// What the dialogue computes once it has read the bounds and the count.
// The program always uses area::trapezoid_area; the fuzz harness passes one
// that records its arguments and keeps long counts short.
using area_function = double (*)(double left, double right, std::int32_t subintervals);

// Writes each prompt, flushed so the user sees it before the read waits,
// reads the bounds and then the count, and writes the report. On bad
// input, the end of input, or a failed read or write, says why in one
// "trapezoid: " line on err. Returns the exit status: 0 only once the
// report has really been written.
int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err,
                 area_function area_of = area::trapezoid_area);

// Closes out, and says so on err if that fails: a file system may report a
// write it lost (NFS, FUSE, a quota) only when the file is closed. True if
// the output is safely out.
bool close_output(std::FILE* out, std::FILE* err);

} // namespace console
