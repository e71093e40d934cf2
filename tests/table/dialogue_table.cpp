// Reading the dialogue table's file, and spelling its texts out.
#include "table/dialogue_table.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

// The words a `streams` line may use. kind_name searches the same map backwards for its messages,
// so a new kind needs its entry here for both.
const std::map<std::string, streams> stream_kinds = {
    {"normal", streams::normal},
    {"stdout_full", streams::stdout_full},
    {"stdout_closed", streams::stdout_closed},
    {"stdin_closed", streams::stdin_closed},
    {"stdin_pipe", streams::stdin_pipe},
    {"stdout_capped", streams::stdout_capped},
    {"stdout_reader_gone", streams::stdout_reader_gone},
};

// C's escapes, but for \xNN.
const std::map<char, char> escapes = {
    {'n', '\n'}, {'t', '\t'}, {'r', '\r'},  {'v', '\v'},
    {'f', '\f'}, {'0', '\0'}, {'\\', '\\'}, {'"', '"'},
};

// One line of the file, taken apart into words and quoted pieces.
class line_reader {
public:
    // Keeps references to the path and the line, so both must outlive the reader; read_table makes
    // a new one for each line.
    line_reader(const std::string& path, int number, const std::string& text)
        : path_(path)
        , number_(number)
        , text_(text)
    {
    }

    // Every complaint about a line goes through here, to carry its place: "path:12: expected a
    // word".
    [[noreturn]] void fail(const std::string& what) const
    {
        throw table_error(path_ + ":" + std::to_string(number_) + ": " + what);
    }

    // Also moves past blanks. A # begins a comment only where a word or piece could start; inside
    // a word or a quoted string it is an ordinary character.
    bool done()
    {
        skip_blanks();
        return at_ >= text_.size() || text_[at_] == '#';
    }

    // Only a blank ends a word, so quotes, # and * within it belong to it. At the end of the line
    // it fails and never returns an empty word.
    std::string word()
    {
        skip_blanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
        if (start == at_)
            fail("expected a word");
        return text_.substr(start, at_ - start);
    }

    // Takes the word `expected` if it comes next.
    bool take(const std::string& expected)
    {
        skip_blanks();
        // The word must end here too, or `for` would be taken from the front of `format`. On a
        // mismatch only the blanks are consumed, and the word is still there to read.
        const std::size_t end = at_ + expected.size();
        if (text_.compare(at_, expected.size(), expected) != 0
            || (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))))
            return false;
        at_ = end;
        return true;
    }

    bool at_quote()
    {
        skip_blanks();
        return at_ < text_.size() && text_[at_] == '"';
    }

    // A quoted string, "..." with C's escapes, or a defined text's name,
    // either of them maybe followed by "* N".
    piece next_piece()
    {
        // `"ab" * 3` gives the literal ab with times 3. A quoted string ends at its quote, so the
        // star may follow at once; after a name it needs a blank before it, since word() would
        // take `name*3` as one name.
        piece p;
        if (at_quote())
            p.literal = quoted();
        else
            p.name = word();
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == '*') {
            ++at_;
            p.times = count();
        }
        return p;
    }

    // Appends and does not replace, which is how indented lines add to a text begun earlier.
    void rest_as_pieces(pieces& into)
    {
        while (!done())
            into.push_back(next_piece());
    }

    std::size_t count()
    {
        // Nine digits at most, so the value is below 1000000000 and fits the int that a status is
        // stored in. A sign is refused as a non-digit.
        const std::string digits = word();
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            fail("expected a count, found " + digits);
        return static_cast<std::size_t>(std::stoul(digits));
    }

    // An offset into a file, which may lie past 4 GiB.
    std::uint64_t offset()
    {
        // Fifteen digits stay well inside 64 bits, so stoull cannot overflow.
        const std::string digits = word();
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 15)
            fail("expected an offset, found " + digits);
        return std::stoull(digits);
    }

private:
    void skip_blanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // Expects `at_` on the opening quote and leaves it just past the closing one. A string cannot
    // run over the line's end; a longer text goes on as further pieces on indented lines.
    std::string quoted()
    {
        ++at_; // the opening quote
        std::string text;
        for (;;) {
            if (at_ >= text_.size())
                fail("a quoted string does not end");
            const char c = text_[at_++];
            if (c == '"')
                return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_ >= text_.size())
                fail("a backslash ends the line");
            const char e = text_[at_++];
            if (e == 'x') {
                // Exactly two digits are taken, unlike in C, where the escape runs on as long as
                // digits follow: \x41B is the letter A and then a B. Near the line's end substr
                // gives fewer than two, which the size test catches.
                const std::string hex = text_.substr(at_, 2);
                if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0]))
                    || !std::isxdigit(static_cast<unsigned char>(hex[1])))
                    fail("\\x takes two hexadecimal digits");
                text += static_cast<char>(std::stoi(hex, nullptr, 16));
                at_ += 2;
                continue;
            }
            const auto escaped = escapes.find(e);
            if (escaped == escapes.end())
                fail(std::string("unknown escape \\") + e);
            text += escaped->second;
        }
    }

    const std::string& path_;
    int number_;
    const std::string& text_;
    // Never passes text_.size(), which the substr and compare calls above rely on, as they throw
    // for a start beyond the end.
    std::size_t at_ = 0;
};

// The keys whose value is a text, and where in a case each goes: out and err
// to the run that the latest `again` began.
const std::map<std::string, pieces& (*)(table_case&)> texts_of_a_case = {
    {"cap", [](table_case& c) -> pieces& { return c.cap; }},
    {"in", [](table_case& c) -> pieces& { return c.in; }},
    {"out", [](table_case& c) -> pieces& { return c.runs.back().out; }},
    {"err", [](table_case& c) -> pieces& { return c.runs.back().err; }},
    {"rest", [](table_case& c) -> pieces& { return c.rest; }},
};

bool known(const std::vector<std::string>& platforms, const std::string& name)
{
    return std::find(platforms.begin(), platforms.end(), name) != platforms.end();
}

// Appends the text's bytes to `out`, calling itself for each name a piece refers to.
void expand_into(const dialogue_table& table, const pieces& text, const std::string& platform,
                 std::string& out, int depth)
{
    // The caller's text is at depth 0 and each reference goes one deeper. A text that names itself
    // would recurse for ever; this stops it at depth 17, as it does any honest chain of references
    // that long.
    if (depth > 16)
        throw table_error("texts defined in terms of themselves");
    for (const piece& p : text) {
        std::string one;
        if (p.name.empty()) {
            // An empty name marks a literal, even when the literal is empty too.
            one = p.literal;
        } else if (p.name == "any_nan") {
            // Built in and looked up before the table, so a definition of this name in the file
            // has no effect.
            one = any_nan;
        } else {
            const auto found = table.texts.find(p.name);
            if (found == table.texts.end())
                throw table_error("no text is defined as " + p.name);
            // The platform's own wording wins, and the common one, kept under "", stands in for
            // it. A name worded only for other platforms is an error, not an empty text.
            auto wording = found->second.find(platform);
            if (wording == found->second.end())
                wording = found->second.find("");
            if (wording == found->second.end())
                throw table_error(p.name + " is not defined for " + platform);
            expand_into(table, wording->second, platform, one, depth + 1);
        }
        // The piece is expanded once and then repeated, so times 0 adds nothing, yet a bad name in
        // it is still reported.
        for (std::size_t i = 0; i < p.times; ++i)
            out += one;
    }
}

// The pointer stays valid because it points into a constant map that lasts as long as the program.
const char* kind_name(streams how)
{
    for (const auto& [name, kind] : stream_kinds) {
        if (kind == how)
            return name.c_str();
    }
    return "?";
}

// A row narrowed to fewer platforms would quietly stop checking the others,
// so every platform must meet every kind of stream the table uses: a
// platform whose program cannot meet a kind as the others do has a case of
// its own for it.
void check_coverage(const dialogue_table& table, const std::string& path)
{
    for (const std::string& platform : table.platforms) {
        for (const auto& c : table.cases) {
            // The case `c` itself counts, so only a kind whose cases all carry an `only` line can
            // fail. With platforms a and b, a single stdin_closed case marked `only a` is reported
            // for b.
            const bool met
                = std::any_of(table.cases.begin(), table.cases.end(), [&](const auto& o) {
                      return o.how == c.how && runs_on(o, platform);
                  });
            if (!met)
                throw table_error(path + ":" + std::to_string(c.line) + ": no case checks "
                                  + kind_name(c.how) + " streams on " + platform);
        }
    }
}

} // namespace

// Reads line by line, with two pointers as its state: `current` is the case that keys apply to,
// `continued` the text that an indented line extends. The first mistake throws table_error, so a
// returned table is complete.
dialogue_table read_table(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw table_error("cannot read " + path);

    dialogue_table table;
    // Points into table.cases, which may move its elements when it grows, so it is set anew after
    // each push_back.
    table_case* current = nullptr;
    pieces* continued = nullptr; // the text an indented line goes on with
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        line_reader line(path, number, text);
        if (line.done())
            continue;
        // text[0] exists, since done() has already skipped empty lines. Blank and comment lines
        // are skipped before this point and so do not break a text's continuation.
        if (std::isspace(static_cast<unsigned char>(text[0]))) {
            if (continued == nullptr)
                line.fail("an indented line continues no text");
            line.rest_as_pieces(*continued);
            continue;
        }
        // Cleared for every key, and set again only by `define` and the text keys. An indented
        // line after `status`, say, is therefore refused, and the pointer is never used after a
        // new case or run has moved the vectors it points into.
        continued = nullptr;
        const std::string key = line.word();
        if (key == "platforms") {
            if (!table.platforms.empty())
                line.fail("a second platforms line");
            while (!line.done())
                table.platforms.push_back(line.word());
            if (table.platforms.empty())
                line.fail("platforms names none");
            continue;
        }
        // `define` and `only` check their platform names against this list, so it has to be known
        // before them.
        if (table.platforms.empty())
            line.fail("the platforms line must come first");
        if (key == "define") {
            const std::string name = line.word();
            // Stays empty without `for`, which files the text as the common wording.
            std::string platform;
            if (line.take("for")) {
                platform = line.word();
                if (!known(table.platforms, platform))
                    line.fail("no such platform: " + platform);
            }
            auto& wordings = table.texts[name];
            // Asked before the subscript below, which would create the entry. One name may have a
            // common wording and one for each platform, but no two for the same.
            if (wordings.count(platform) != 0)
                line.fail(name + " is defined twice");
            continued = &wordings[platform];
            line.rest_as_pieces(*continued);
            continue;
        }
        if (key == "case") {
            table_case c;
            c.name = line.word();
            c.line = number;
            for (const auto& other : table.cases) {
                if (other.name == c.name)
                    line.fail("a second case is named " + c.name);
            }
            table.cases.push_back(std::move(c));
            current = &table.cases.back();
        } else if (current == nullptr) {
            line.fail(key + " before the first case");
        } else if (key == "only") {
            if (!current->platforms.empty())
                line.fail("a second only line");
            while (!line.done()) {
                current->platforms.push_back(line.word());
                if (!known(table.platforms, current->platforms.back()))
                    line.fail("no such platform: " + current->platforms.back());
            }
            if (current->platforms.empty())
                line.fail("a case that runs on no platform");
        } else if (key == "args") {
            // Each piece is an argument of its own: `"a" * 3 "b"` gives the two arguments aaa and
            // b.
            while (!line.done())
                current->arguments.push_back({line.next_piece()});
        } else if (key == "streams") {
            const auto kind = stream_kinds.find(line.word());
            if (kind == stream_kinds.end())
                line.fail("no such kind of streams");
            current->how = kind->second;
        } else if (key == "status") {
            // A case starts with one run, so back() exists even before any `again`.
            current->runs.back().status = static_cast<int>(line.count());
        } else if (key == "at") {
            current->at = line.offset();
        } else if (key == "again") {
            // The `out`, `err` and `status` lines that follow belong to this new run, while `in`
            // remains common to the case.
            current->runs.emplace_back();
        } else if (const auto field = texts_of_a_case.find(key); field != texts_of_a_case.end()) {
            // Tells a rest given as empty from one not given at all.
            if (key == "rest")
                current->checks_rest = true;
            continued = &field->second(*current);
            line.rest_as_pieces(*continued);
        } else {
            line.fail("unknown key " + key);
        }
        // Matters for keys that take a fixed number of words, such as `case` and `status`; the
        // others have read to the line's end already.
        if (!line.done())
            line.fail("more on the line than " + key + " takes");
    }
    if (table.cases.empty())
        throw table_error(path + " holds no case");
    // Has to wait for the whole file, because a case's `only` and `streams` lines come after the
    // line that opens it.
    check_coverage(table, path);
    return table;
}

std::string expand(const dialogue_table& table, const pieces& text, const std::string& platform)
{
    std::string out;
    expand_into(table, text, platform, out, 0);
    return out;
}

// Line ends are replaced after expansion, so those that come from referenced or repeated texts are
// covered too. With "\r\n" as line_end, "a\nb" becomes "a\r\nb"; line_end itself is expanded
// plainly and not translated again.
std::string expand_written(const dialogue_table& table, const pieces& text,
                           const std::string& platform)
{
    const std::string plain = expand(table, text, platform);
    const std::string line_end = defined(table, "line_end", platform, "\n");
    std::string written;
    for (const char c : plain) {
        if (c == '\n')
            written += line_end;
        else
            written += c;
    }
    return written;
}

std::string defined(const dialogue_table& table, const std::string& name,
                    const std::string& platform, const std::string& fallback)
{
    // Builds a text of one piece that refers to the name. The fallback serves only a name with no
    // definition whatever; one defined just for other platforms makes expand throw.
    return table.texts.count(name) != 0 ? expand(table, {{"", 1, name}}, platform) : fallback;
}

bool runs_on(const table_case& c, const std::string& platform)
{
    return c.platforms.empty() || known(c.platforms, platform);
}

} // namespace testing_support
