// The misbehaving streams, over fopencookie.
#include "support/test_streams.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testing_support {
namespace {

struct source {
    std::string bytes;
    int error;
    std::size_t at = 0;
};

// Serves from `at` onwards, and a short read is normal: the last piece may be smaller than `size`.
// With empty `bytes` the very first read fails.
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

int close_source(void* cookie)
{
    delete static_cast<source*>(cookie);
    return 0;
}

// The text is held by reference, so what was written stays with the caller after close_sink
// deletes the sink.
struct sink {
    std::string& written;
    std::size_t room;
    int error;
    bool once = false;   // room is made again after the first failure
    int close_error = 0; // closing fails with this, if set
};

ssize_t write_until_full(void* cookie, const char* buffer, std::size_t size)
{
    auto& s = *static_cast<sink*>(cookie);
    // With room 4 and 3 bytes held, a write of 2 fails whole. Raising `room` to the largest size_t
    // keeps this test from being met again and lets later writes through.
    if (s.once && s.written.size() + size > s.room) {
        s.room = static_cast<std::size_t>(-1);
        errno = s.error;
        return -1;
    }
    // Takes what still fits: with room 5 and 3 bytes held, a write of 4 takes 2, and the next one
    // fails. The difference is unsigned, so `written` must not start out longer than `room`.
    const std::size_t taken = std::min(size, s.room - s.written.size());
    if (taken == 0) {
        errno = s.error;
        return -1;
    }
    s.written.append(buffer, taken);
    return static_cast<ssize_t>(taken);
}

int close_sink(void* cookie)
{
    // Copied first, since the sink that holds it is deleted before errno is set.
    const int error = static_cast<sink*>(cookie)->close_error;
    delete static_cast<sink*>(cookie);
    if (error == 0)
        return 0;
    errno = error;
    return -1;
}

std::FILE* open_sink(sink* s)
{
    cookie_io_functions_t io{};
    io.write = write_until_full;
    io.close = close_sink;
    return fopencookie(s, "w", io);
}

struct repeated {
    char byte;
    std::size_t times;
    std::size_t& given;
};

// One byte a call, however large the buffer, so that `given` follows what was asked for and not a
// bufferful. Returning 0 is the end of the file. Counting goes on from the caller's value: `times`
// bytes come only if `given` starts at 0.
ssize_t read_one(void* cookie, char* buffer, std::size_t size)
{
    auto& r = *static_cast<repeated*>(cookie);
    if (size == 0 || r.given == r.times)
        return 0;
    buffer[0] = r.byte;
    ++r.given;
    return 1;
}

int close_repeated(void* cookie)
{
    delete static_cast<repeated*>(cookie);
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

std::FILE* full_after(std::string& written, std::size_t room, int error)
{
    return open_sink(new sink{written, room, error});
}

std::FILE* failing_once_past(std::string& written, std::size_t room, int error)
{
    return open_sink(new sink{written, room, error, true});
}

std::FILE* failing_on_close(std::string& written, int error)
{
    // The room is unlimited, so only the last `error`, the one for closing, comes into play.
    return open_sink(new sink{written, static_cast<std::size_t>(-1), error, false, error});
}

std::FILE* repeating(char byte, std::size_t times, std::size_t& given)
{
    cookie_io_functions_t io{};
    io.read = read_one;
    io.close = close_repeated;
    return fopencookie(new repeated{byte, times, given}, "r", io);
}

} // namespace testing_support
