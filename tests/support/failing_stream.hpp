// A stream that yields some bytes and then fails as a broken device would,
// so that a read error can be made to strike at any point of the input.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace testing_support {

// Reads give `bytes`, then fail with errno set to `error`. The stream owns
// its state and frees it on fclose.
std::FILE* failing_after(const std::string& bytes, int error = EIO);

} // namespace testing_support
