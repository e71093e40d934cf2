// Reading the dialogue's three values from a stream, with the reason when a
// value could not be read.
#pragma once

#include "console/shown_text.hpp"

#include <cstdint>
#include <cstdio>

namespace console {

enum class read_fault {
    none,
    ended,        // the input ended before the value began
    not_a_number, // something else stood where the value was expected
    out_of_range, // a count that does not fit a signed 32-bit integer
    read_error,   // the stream itself failed
};

template <class T>
struct reading {
    T value{};
    read_fault fault = read_fault::none;
    shown_text found; // printable form of what stood there, for the message
    // A refused count's leading zeros, left out of its quote so that the
    // quote shows the digits that put it out of range.
    std::uint64_t leading_zeros = 0;
    int error = 0; // errno of a read_error
};

// A real as the C standard defines "%lf": leading white space skipped,
// then the longest text that is, or could begin, a decimal, hexadecimal,
// inf or nan form. That text must be a whole number ("1e+" is refused),
// and is read as the double nearest to it, ties to even ("1e999" reads as
// infinity). A refusal quotes it with the rest of its token.
reading<double> read_real(std::FILE* in);

// A count as "%d" reads it: leading white space, an optional sign, then
// decimal digits up to the first other character, which stays unread.
// Unlike "%d", a value outside the 32-bit range is refused, never wrapped;
// its quote holds its sign and digits from the first nonzero one, and it is
// read no further than that quote, so that an endless count still ends.
reading<std::int32_t> read_count(std::FILE* in);

} // namespace console
