// Drives the dialogue with arbitrary bytes and checks what a user would
// see: either both prompts and the full report with status 0, or the
// prompts shown so far, one "trapezoid: " line on the error stream and
// status 1. Whatever was accepted must be exactly what the C library's own
// sscanf and strtoll read from the same bytes.
#include "console/dialogue.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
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

// What the C library reads from the same bytes. A NUL ends a C string
// where the stream reads on, but either way no value can be read there.
struct reference_reading {
    bool bounds_read = false;
    bool count_read = false;
    double left = 0.0;
    double right = 0.0;
    long long count = 0;
};

reference_reading read_by_library(const std::string& text)
{
    reference_reading r;
    int used = 0;
    if (std::sscanf(text.c_str(), "%lf%lf%n", &r.left, &r.right, &used) != 2)
        return r;
    r.bounds_read = true;
    const char* start = text.c_str() + used;
    char* end = nullptr;
    errno = 0;
    r.count = std::strtoll(start, &end, 10);
    r.count_read = end != start && errno == 0 && r.count >= std::numeric_limits<std::int32_t>::min()
        && r.count <= std::numeric_limits<std::int32_t>::max();
    return r;
}

bool same_bits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string printed(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%lf", value);
    return text;
}

// An in-memory output stream and the text written to it.
struct memory_stream {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);

    std::string close()
    {
        std::fclose(file);
        std::string text(data, size);
        std::free(data);
        return text;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const reference_reading expected = read_by_library(bytes);

    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    memory_stream out;
    memory_stream err;
    require(in != nullptr && out.file != nullptr && err.file != nullptr, "streams open");

    last_call = {};
    const int status = console::run_dialogue(in, out.file, err.file, recorded_area);
    std::fclose(in);
    const std::string shown = out.close();
    const std::string complaint = err.close();

    if (status == EXIT_SUCCESS) {
        require(last_call.called && expected.count_read, "accepted only what the library reads");
        require(same_bits(last_call.left, expected.left), "left bound as %lf reads it");
        require(same_bits(last_call.right, expected.right), "right bound as %lf reads it");
        require(last_call.subintervals == expected.count, "count as strtoll reads it");
        require(shown
                    == bounds_prompt + count_prompt + "The approximate total area using\n"
                        + "the trapezoidal method is: " + printed(last_call.result),
                "prompts and the full report");
        require(complaint.empty(), "nothing on the error stream");
    } else {
        require(status == EXIT_FAILURE, "status 1 on failure");
        require(!last_call.called, "nothing computed from a refused input");
        require(!expected.count_read, "refused only what the library cannot read");
        require(shown == (expected.bounds_read ? bounds_prompt + count_prompt : bounds_prompt),
                "only the prompts shown so far");
        require(complaint.starts_with("trapezoid: ") && complaint.ends_with("\n")
                    && complaint.find('\n') == complaint.size() - 1,
                "one trapezoid: line");
    }
    return 0;
}
