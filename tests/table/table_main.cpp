// trapezoid_table: runs the dialogue table against any build of the
// program, with its exact output, error line and exit status checked.
//
//     trapezoid_table [--platform NAME] [--jobs N] [--needs fma] [--case NAME]...
//                     TABLE -- [LAUNCHER...] PROGRAM
//
// The platform (posix unless named) picks the table's wording of stream
// faults and line ends; the launcher, an emulator such as qemu-user, wine
// or node, starts a program built for another kind of machine. It is built
// once, for the machine it runs on, and needs nothing but the C++ library.
#include "table/dialogue_table.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testing_support;

struct settings {
    std::string platform = "posix";
    unsigned jobs = 0;
    std::string needs;
    std::vector<std::string> only_cases;
    std::string table;
    std::vector<std::string> command;
};

[[noreturn]] void usage(const std::string& why)
{
    std::cerr
        << "trapezoid_table: " << why << "\n"
        << "usage: trapezoid_table [--platform NAME] [--jobs N] [--needs fma] [--case NAME]..."
           " TABLE -- [LAUNCHER...] PROGRAM\n";
    std::exit(2);
}

settings read_settings(int argc, char** argv)
{
    settings s;
    int at = 1;
    const auto value = [&](const std::string& option) -> std::string {
        if (at + 1 >= argc)
            usage(option + " takes a value");
        return argv[++at];
    };
    for (; at < argc; ++at) {
        const std::string word = argv[at];
        if (word == "--") {
            ++at;
            break;
        }
        if (word == "--platform")
            s.platform = value(word);
        else if (word == "--jobs")
            s.jobs = static_cast<unsigned>(std::stoul(value(word)));
        else if (word == "--needs")
            s.needs = value(word);
        else if (word == "--case")
            s.only_cases.push_back(value(word));
        else if (s.table.empty() && word.rfind("--", 0) != 0)
            s.table = word;
        else
            usage("unknown argument " + word);
    }
    for (; at < argc; ++at)
        s.command.emplace_back(argv[at]);
    if (s.table.empty() || s.command.empty())
        usage("name the table and, after --, the program");
    if (!s.needs.empty() && s.needs != "fma")
        usage("--needs takes fma");
    return s;
}

// Whether this processor can run a program built for what `needs` names.
bool processor_has(const std::string& needs)
{
    if (needs.empty())
        return true;
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

// Bytes as a C string literal would show them, so that line ends, control
// bytes and trailing blanks can be seen in a failure.
std::string shown(const std::string& bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (c == '"' || c == '\\')
            text += std::string("\\") + c;
        else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else
            text += c;
    }
    return text + "\"";
}

// The expected output, with each NaN expected given the sign the program
// printed there, if it printed a NaN there.
std::string with_nan_as_printed(std::string expected, const std::string& out)
{
    for (std::size_t at = 0; (at = expected.find(any_nan, at)) != std::string::npos;) {
        const bool negative = at <= out.size() && out.compare(at, 4, "-nan") == 0;
        const std::string printed = negative ? "-nan" : "nan";
        expected.replace(at, any_nan.size(), printed);
        at += printed.size();
    }
    return expected;
}

// "" when the program did as the case says, or what went wrong.
std::string check(const dialogue_table& table, const table_case& c, const settings& s)
{
    run_options options;
    options.how = c.how;
    options.output_cap = expand(table, c.cap, s.platform).size();
    options.file_size_signal_ignored
        = defined(table, "file_size_signal", s.platform, "default") == "ignored";
    for (const auto& argument : c.arguments)
        options.arguments.push_back(expand(table, argument, s.platform));
    options.runs = static_cast<int>(c.runs.size());
    options.input_offset = c.at;
    const std::vector<run_result> results
        = run_programs(s.command, expand(table, c.in, s.platform), options);

    std::ostringstream faults;
    const auto compare
        = [&](const std::string& what, const std::string& expected, const std::string& actual) {
              if (expected != actual) {
                  faults << "  " << what << " expected " << shown(expected) << "\n"
                         << "  " << std::string(what.size(), ' ') << "      got " << shown(actual)
                         << "\n";
              }
          };
    for (std::size_t i = 0; i < results.size(); ++i) {
        const expected_run& expected = c.runs[i];
        const run_result& result = results[i];
        // The first run's streams are named plainly; later ones by their run.
        const std::string run = i == 0 ? "" : "run " + std::to_string(i + 1) + " ";
        compare(run + "stdout",
                with_nan_as_printed(expand_written(table, expected.out, s.platform), result.out),
                result.out);
        compare(run + "stderr", expand_written(table, expected.err, s.platform), result.err);
        compare(run + "status", std::to_string(expected.status), std::to_string(result.status));
    }
    if (c.checks_rest)
        compare("rest", expand(table, c.rest, s.platform), results.back().rest);
    return faults.str();
}

} // namespace

int main(int argc, char** argv)
{
    const settings s = read_settings(argc, argv);
    if (!processor_has(s.needs)) {
        std::cout << "skipped: this processor has no " << s.needs << "\n";
        return 0;
    }

    dialogue_table table;
    try {
        table = read_table(s.table);
    } catch (const table_error& e) {
        std::cerr << "trapezoid_table: " << e.what() << "\n";
        return 2;
    }
    if (std::find(table.platforms.begin(), table.platforms.end(), s.platform)
        == table.platforms.end())
        usage("the table knows no platform " + s.platform);
    for (const auto& name : s.only_cases) {
        if (std::none_of(table.cases.begin(), table.cases.end(),
                         [&](const table_case& c) { return c.name == name; }))
            usage("the table has no case " + name);
    }

    std::vector<const table_case*> chosen;
    for (const auto& c : table.cases) {
        const bool named = s.only_cases.empty()
            || std::find(s.only_cases.begin(), s.only_cases.end(), c.name) != s.only_cases.end();
        if (named && runs_on(c, s.platform))
            chosen.push_back(&c);
    }
    if (chosen.empty())
        usage("no case of the table runs on " + s.platform);

    // Each case is a process of its own, and under an emulator most of its
    // time is the emulator starting, so the cases run side by side.
    std::vector<std::string> faults(chosen.size());
    std::vector<std::string> errors(chosen.size());
    std::atomic<std::size_t> next{0};
    const unsigned jobs = s.jobs != 0 ? s.jobs : std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::min<std::size_t>(jobs, chosen.size()); ++j) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < chosen.size();) {
                try {
                    faults[i] = check(table, *chosen[i], s);
                } catch (const std::exception& e) {
                    errors[i] = e.what();
                }
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    std::size_t failed = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!errors[i].empty())
            faults[i] = "  " + errors[i] + "\n";
        if (faults[i].empty())
            continue;
        ++failed;
        std::cout << "FAIL " << chosen[i]->name << " (" << s.table << ":" << chosen[i]->line
                  << ")\n"
                  << faults[i];
    }
    // What did not run is counted, so that a row that stopped running shows.
    std::cout << "table: " << chosen.size() - failed << " passed, " << failed << " failed, "
              << table.cases.size() - chosen.size() << " skipped\n";
    return failed == 0 ? 0 : 1;
}
