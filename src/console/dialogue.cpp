#include "console/dialogue.hpp"

#include "area/area.hpp"
#include "console/reading.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

constexpr const char* bounds_prompt = "Enter left and right bounds>";
constexpr const char* count_prompt = "Enter number of subintervals>";

void complain(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "trapezoid: %s\n", message.c_str());
    std::fflush(err);
}

// Flushing after every write is what makes a failure (a full disk, a closed
// descriptor) show up here rather than be lost at exit.
bool flushed(std::FILE* out, std::FILE* err)
{
    if (std::fflush(out) == 0 && !std::ferror(out))
        return true;
    const int error = errno;
    complain(err,
             std::string("cannot write to standard output: ")
                 + (error != 0 ? std::strerror(error) : "write error"));
    return false;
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
        complain(err, std::string("expected ") + what + ", but the input ended");
        break;
    case read_fault::not_a_number:
        complain(err,
                 std::string("expected ") + what
                     + (r.found.empty() ? ", found an incomplete number"
                                        : ", found \"" + r.found + "\""));
        break;
    case read_fault::out_of_range:
        complain(err,
                 std::string(what) + " must be from -2147483648 to 2147483647, found \"" + r.found
                     + "\"");
        break;
    case read_fault::read_error:
        complain(err, std::string("cannot read ") + what + ": " + std::strerror(r.error));
        break;
    }
    return false;
}

} // namespace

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

int write_report(std::FILE* out, std::FILE* err, double area)
{
    errno = 0;
    std::fputs("The approximate total area using\n", out);
    std::fprintf(out, "the trapezoidal method is: %lf", area);
    return flushed(out, err) ? EXIT_SUCCESS : EXIT_FAILURE;
}

int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err)
{
    const auto given = ask_inputs(in, out, err);
    if (!given)
        return EXIT_FAILURE;
    return write_report(out, err,
                        area::trapezoid_area(given->left, given->right, given->subintervals));
}

} // namespace console
