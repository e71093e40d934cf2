// Quoting what the user typed: which bytes are escaped, where the text is
// cut, and that the cut is marked however the text itself ends.
#include "console/shown_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using console::append_shown;
using console::shown_limit;
using console::shown_text;

struct shown_case {
    std::string name;
    std::string bytes;
    std::string text;
    bool cut;
};

void PrintTo(const shown_case& c, std::ostream* os) { *os << c.name; }

class ShownText : public testing::TestWithParam<shown_case> { };

TEST_P(ShownText, EscapesAndCutsWhatWasTyped)
{
    const shown_case& c = GetParam();
    shown_text shown;
    for (const char byte : c.bytes)
        append_shown(shown, static_cast<unsigned char>(byte));
    EXPECT_EQ(std::string(shown.text), c.text);
    EXPECT_EQ(shown.size, std::strlen(shown.text));
    EXPECT_EQ(shown.cut, c.cut);
}

const std::string z39(39, 'z');

const shown_case shown_cases[] = {
    {"printable", "0,5e+x", "0,5e+x", false},
    {"quote_and_backslash", "\"\\", "\\\"\\\\", false},
    {"control_bytes_delete_and_non_ascii", std::string("\0\x1f\x7f\x80\xff", 5),
     "\\x00\\x1f\\x7f\\x80\\xff", false},
    {"exactly_at_the_limit", z39 + "z", z39 + "z", false},
    {"one_past_the_limit", z39 + "zz", z39 + "z...", true},
    // An escape that starts just below the limit is kept whole, and the cut
    // mark still fits after it.
    {"four_byte_escape_just_below_the_cut", z39 + "\x01" + "zz", z39 + "\\x01...", true},
    {"two_byte_escape_just_below_the_cut", z39 + "\"zz", z39 + "\\\"...", true},
    {"escape_as_the_last_byte", z39 + "\x01", z39 + "\\x01", false},
    // The user's own dots are not a cut: what comes after them is marked.
    {"dots_of_the_users_own", std::string(37, 'z') + "...", std::string(37, 'z') + "...", false},
    {"dots_of_the_users_own_then_more", std::string(37, 'z') + "...\x01",
     std::string(37, 'z') + "......", true},
};

INSTANTIATE_TEST_SUITE_P(Bytes, ShownText, testing::ValuesIn(shown_cases),
                         [](const testing::TestParamInfo<shown_case>& test) {
                             return test.param.name;
                         });

} // namespace
