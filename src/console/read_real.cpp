// Reading a bound: the C library's own "%lf", with the reason when it fails.
#include "console/reading.hpp"

#include <cerrno>

namespace console {

reading<double> read_real(std::FILE* in)
{
    reading<double> r;
    errno = 0;
    const int converted = std::fscanf(in, "%lf", &r.value);
    if (converted == 1)
        return r;
    if (std::ferror(in)) {
        r.fault = read_fault::read_error;
        r.error = errno;
    } else if (converted == EOF) {
        r.fault = read_fault::ended;
    } else {
        // fscanf may already have taken the start of a malformed number
        // ("-", "0x"); what follows is the best we can still show.
        r.fault = read_fault::not_a_number;
        append_rest_of_token(in, r.found);
    }
    return r;
}

} // namespace console
