/*
 * Drains what is left of a stream or descriptor into a string, and collects a memory stream's
 * text.
 */
#include "support/captured_text.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

std::string rest_of(std::FILE* in)
{
    std::string rest;
    for (int c = std::getc(in); c != EOF; c = std::getc(in))
        rest += static_cast<char>(c);
    return rest;
}

std::string rest_of(int fd)
{
    std::string rest;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            rest.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return rest;
}

std::string memory_stream::close()
{
    // Closing flushes and sets data and size, so it must precede the copy.
    std::fclose(file);
    std::string text(data, size);
    std::free(data);
    return text;
}

} // namespace testing_support
