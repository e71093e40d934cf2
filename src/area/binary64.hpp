// The arithmetic contract the area code relies on: IEEE 754 binary64,
// round to nearest, every operation rounded to binary64 before its result
// is used. The build also turns off FMA contraction; see src/area/CMakeLists.txt.
#pragma once

#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");

// x87 code keeps intermediates in 80-bit registers, which would change the
// last digits of long sums.
#if FLT_EVAL_METHOD != 0
#error "intermediate results must be evaluated in their own type (FLT_EVAL_METHOD == 0)"
#endif

#ifdef __FAST_MATH__
#error "fast-math reorders and fuses operations; build without it"
#endif
