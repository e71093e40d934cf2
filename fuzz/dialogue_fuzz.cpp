// Drives the dialogue with arbitrary bytes and checks what a user would
// see: either both prompts and the full report with status 0, or the
// prompts shown so far, one "trapezoid: " line on the error stream and
// status 1. Whatever was accepted must be exactly what a reference reads
// from the same bytes: each bound as the C standard defines "%lf", the
// longest text that could begin a number converted by strtod and taken
// whole (within what same_bound allows), and the count as strtoll reads it
// in base 10.
#include "console/dialogue.hpp"
#include "support/captured_text.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The rule's time grows with the count and the property does not depend on
// it, so larger counts are clamped to this before the rule runs.
constexpr std::int32_t largest_fuzzed_count = 1000;

// What the dialogue handed to the computation, and what it got back.
struct computed {
    bool called = false;
    double left = 0.0;
    double right = 0.0;
    std::int32_t subintervals = 0;
    double result = 0.0;
};
computed last_call;

double recorded_area(double left, double right, std::int32_t subintervals)
{
    const std::int32_t n = std::clamp(subintervals, -largest_fuzzed_count, largest_fuzzed_count);
    last_call = {true, left, right, subintervals, area::trapezoid_area(left, right, n)};
    return last_call.result;
}

const std::string bounds_prompt = "Enter left and right bounds>";
const std::string count_prompt = "Enter number of subintervals>";

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "dialogue_fuzz: property broken: %s\n", what);
        std::abort();
    }
}

// What the reference reads from the same bytes.
struct reference_reading {
    bool bounds_read = false;
    bool count_read = false;
    double left = 0.0;
    double right = 0.0;
    long long count = 0;
};

// Whether strtod converts all of text, which a NUL inside it would end.
bool taken_whole(const std::string& text, double* value = nullptr)
{
    char* end = nullptr;
    const double converted = std::strtod(text.c_str(), &end);
    if (value != nullptr)
        *value = converted;
    return !text.empty() && end == text.c_str() + text.size();
}

// Whether some continuation makes item a number: "1e+" and "0x" go on
// with a digit, "nan(x" with ")", and "infin" with the rest of its word.
bool could_begin_a_number(const std::string& item)
{
    if (taken_whole(item) || taken_whole(item + "0") || taken_whole(item + ")"))
        return true;
    const std::size_t sign = item[0] == '+' || item[0] == '-' ? 1 : 0;
    std::string letters = item.substr(sign);
    for (char& c : letters)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string("infinity").starts_with(letters) || std::string("nan").starts_with(letters);
}

// Reads a bound at `at` as the standard's "%lf" does, and moves past the
// text it takes. What strtod itself converts can always be taken, so the
// search starts there.
bool read_bound(const std::string& text, std::size_t& at, double& value)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::string rest = text.substr(at);
    char* end = nullptr;
    std::strtod(rest.c_str(), &end);
    std::string item = rest.substr(0, static_cast<std::size_t>(end - rest.c_str()));
    while (item.size() < rest.size() && could_begin_a_number(item + rest[item.size()]))
        item += rest[item.size()];
    at += item.size();
    return taken_whole(item, &value);
}

reference_reading read_by_reference(const std::string& text)
{
    reference_reading r;
    std::size_t at = 0;
    if (!read_bound(text, at, r.left) || !read_bound(text, at, r.right))
        return r;
    r.bounds_read = true;
    const char* start = text.c_str() + at;
    char* end = nullptr;
    errno = 0;
    r.count = std::strtoll(start, &end, 10);
    r.count_read = end != start && errno == 0 && r.count >= std::numeric_limits<std::int32_t>::min()
        && r.count <= std::numeric_limits<std::int32_t>::max();
    return r;
}

// The reader's bound against strtod's: the same bits, but that any NaN of
// the same sign will do (no payload is kept), and that below 2^-1021, where
// glibc's strtod misrounds some ties, a neighbour will do; the reader's own
// tests hold those ties.
bool same_bound(double read, double reference)
{
    if (std::isnan(reference))
        return std::isnan(read) && std::signbit(read) == std::signbit(reference);
    const auto a = std::bit_cast<std::uint64_t>(read);
    const auto b = std::bit_cast<std::uint64_t>(reference);
    if (std::fabs(reference) < 0x1p-1021 && std::signbit(read) == std::signbit(reference))
        return (a > b ? a - b : b - a) <= 1;
    return a == b;
}

std::string printed(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%lf", value);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const reference_reading expected = read_by_reference(bytes);

    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    testing_support::memory_stream out;
    testing_support::memory_stream err;
    require(in != nullptr && out.file != nullptr && err.file != nullptr, "streams open");

    last_call = {};
    const int status = console::run_dialogue(in, out.file, err.file, recorded_area);
    std::fclose(in);
    const std::string shown = out.close();
    const std::string complaint = err.close();

    if (status == EXIT_SUCCESS) {
        require(last_call.called && expected.count_read, "accepted only what the reference reads");
        require(same_bound(last_call.left, expected.left),
                "left bound as the standard's %lf reads it");
        require(same_bound(last_call.right, expected.right),
                "right bound as the standard's %lf reads it");
        require(last_call.subintervals == expected.count, "count as strtoll reads it");
        require(shown
                    == bounds_prompt + count_prompt + "The approximate total area using\n"
                        + "the trapezoidal method is: " + printed(last_call.result),
                "prompts and the full report");
        require(complaint.empty(), "nothing on the error stream");
    } else {
        require(status == EXIT_FAILURE, "status 1 on failure");
        require(!last_call.called, "nothing computed from a refused input");
        require(!expected.count_read, "refused only what the reference cannot read");
        require(shown == (expected.bounds_read ? bounds_prompt + count_prompt : bounds_prompt),
                "only the prompts shown so far");
        require(complaint.starts_with("trapezoid: ") && complaint.ends_with("\n")
                    && complaint.find('\n') == complaint.size() - 1,
                "one trapezoid: line");
    }
    return 0;
}
