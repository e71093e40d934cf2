// fopencookie over a string that ends in a read error.
#include "support/failing_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testing_support {
namespace {

// The whole state of one stream: `at` counts the bytes already given and never passes
// bytes.size().
struct source {
    std::string bytes;
    int error;
    std::size_t at = 0;
};

// Gives at most `size` bytes from `at` on and fails once none are left: of 5 bytes, calls asking
// for 4 give 4, then 1, then the error.
ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size)
{
    auto& s = *static_cast<source*>(cookie);
    if (s.at == s.bytes.size()) {
        errno = s.error;
        return -1;
    }
    const std::size_t given = std::min(size, s.bytes.size() - s.at);
    std::memcpy(buffer, s.bytes.data() + s.at, given);
    s.at += given;
    return static_cast<ssize_t>(given);
}

// Runs on fclose.
int close_source(void* cookie)
{
    delete static_cast<source*>(cookie);
    return 0;
}

} // namespace

std::FILE* failing_after(const std::string& bytes, int error)
{
    cookie_io_functions_t io{};
    io.read = read_then_fail;
    io.close = close_source;
    return fopencookie(new source{bytes, error}, "r", io);
}

} // namespace testing_support
