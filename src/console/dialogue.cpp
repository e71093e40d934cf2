// The dialogue: prompts, the three reads, the report, and a one-line
// message for every way they can fail.
#include "console/dialogue.hpp"

#include "console/reading.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace console {
namespace {

constexpr const char* bounds_prompt = "Enter left and right bounds>";
constexpr const char* count_prompt = "Enter number of subintervals>";

struct inputs {
    double left;
    double right;
    std::int32_t subintervals;
};

// The whole line is formatted first, so it reaches an unbuffered stderr in
// one write. The buffer is larger than any message: the quoted input is cut
// short, and vsnprintf would only shorten a longer one.
[[gnu::format(printf, 2, 3)]] void complain(std::FILE* err, const char* format, ...)
{
    char message[256];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(err, "trapezoid: %s\n", message);
    std::fflush(err);
}

// A C library may fail a stream without setting errno.
const char* reason(int error, const char* fallback)
{
    return error != 0 ? std::strerror(error) : fallback;
}

// Says that standard output could not be written, and why.
bool write_failed(std::FILE* err)
{
    complain(err, "cannot write to standard output: %s", reason(errno, "write error"));
    return false;
}

// Flushing after every write is what makes a failure (a full disk, a closed
// descriptor) show up here rather than be lost at exit.
bool flushed(std::FILE* out, std::FILE* err)
{
    return (std::fflush(out) == 0 && !std::ferror(out)) || write_failed(err);
}

bool prompt(std::FILE* out, std::FILE* err, const char* text)
{
    errno = 0;
    std::fputs(text, out);
    return flushed(out, err);
}

template <class T>
bool accepted(const reading<T>& r, const char* what, std::FILE* err)
{
    switch (r.fault) {
    case read_fault::none:
        return true;
    case read_fault::ended:
        complain(err, "expected %s, but the input ended", what);
        break;
    case read_fault::not_a_number:
        complain(err, "expected %s, found \"%s\"", what, r.found.text);
        break;
    case read_fault::out_of_range: {
        char zeros[48] = "";
        if (r.leading_zeros != 0) {
            std::snprintf(zeros, sizeof zeros, " after %" PRIu64 " leading zero%s", r.leading_zeros,
                          r.leading_zeros == 1 ? "" : "s");
        }
        complain(err, "%s must be from %" PRId32 " to %" PRId32 ", found \"%s\"%s", what,
                 std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                 r.found.text, zeros);
        break;
    }
    case read_fault::read_error:
        complain(err, "cannot read %s: %s", what, reason(r.error, "read error"));
        break;
    }
    return false;
}

std::optional<inputs> ask_inputs(std::FILE* in, std::FILE* out, std::FILE* err)
{
    if (!prompt(out, err, bounds_prompt))
        return std::nullopt;
    const auto left = read_real(in);
    if (!accepted(left, "the left bound", err))
        return std::nullopt;
    const auto right = read_real(in);
    if (!accepted(right, "the right bound", err))
        return std::nullopt;

    if (!prompt(out, err, count_prompt))
        return std::nullopt;
    const auto count = read_count(in);
    if (!accepted(count, "the number of subintervals", err))
        return std::nullopt;

    return inputs{left.value, right.value, count.value};
}

// Once a write has failed, nothing more is written: at a terminal the first
// line goes out on its own, and were it lost the second must not follow.
int write_report(std::FILE* out, std::FILE* err, double result)
{
    errno = 0;
    if (std::fputs("The approximate total area using\n", out) == EOF || std::ferror(out)) {
        write_failed(err);
        return EXIT_FAILURE;
    }
    std::fprintf(out, "the trapezoidal method is: %lf", result);
    return flushed(out, err) ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

bool close_output(std::FILE* out, std::FILE* err)
{
    errno = 0;
    return std::fclose(out) == 0 || write_failed(err);
}

int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err, area_function area_of)
{
    const auto given = ask_inputs(in, out, err);
    if (!given)
        return EXIT_FAILURE;
    return write_report(out, err, area_of(given->left, given->right, given->subintervals));
}

} // namespace console
