// Streams that misbehave as devices do, made with fopencookie: one whose
// reads fail after some bytes, ones whose writes or close fail, and one that
// repeats a byte for as long as it is read.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

namespace testing_support {

// Reads give `bytes`, then fail with errno set to `error`. The stream owns
// its state and frees it on fclose.
std::FILE* failing_after(const std::string& bytes, int error = EIO);

// Writes append to `written` until it holds `room` bytes, then fail with
// errno set to `error`. `written` must outlive the stream.
std::FILE* full_after(std::string& written, std::size_t room, int error = ENOSPC);

// Writes append to `written`, but the first one that would take it past
// `room` bytes fails, with nothing taken; every later one succeeds, as on a
// device whose fault passes. `written` must outlive the stream.
std::FILE* failing_once_past(std::string& written, std::size_t room, int error = EIO);

// Writes append to `written`, and closing fails with errno set to `error`,
// as a file system that reports a lost write only at close does.
std::FILE* failing_on_close(std::string& written, int error = EIO);

// Reads give `byte`, one at a time, up to `times` times, and count in
// `given` how many they gave. `given` must outlive the stream.
std::FILE* repeating(char byte, std::size_t times, std::size_t& given);

} // namespace testing_support
