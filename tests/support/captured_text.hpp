// What a stream or a descriptor holds, read back for a test to compare.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace testing_support {

// What is left to read of the stream, read to its end.
std::string rest_of(std::FILE* in);

// What is left to read of the descriptor, read to its end.
std::string rest_of(int fd);

// An output stream in memory, and the text written to it once it is closed.
struct memory_stream {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);

    memory_stream() = default;
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;

    // Closes the stream; the text written to it.
    std::string close();
};

} // namespace testing_support
