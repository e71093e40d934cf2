// Starting a program in a child process, with its streams set up as each
// case asks.
#include "table/run_program.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

std::string contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file))
        text += static_cast<char>(c);
    return text;
}

std::string read_to_end(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return text;
}

// The argument vector is made before fork: a child of a process with
// other threads may only make async-signal-safe calls, and allocating is
// not one.
std::vector<char*> argument_vector(const std::vector<std::string>& command,
                                   const std::vector<std::string>& arguments = {})
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void exec(const std::vector<char*>& argv)
{
    execvp(argv[0], argv.data());
    _exit(127);
}

// In the child: set up the streams and start the command. Only returns by
// ending the child.
[[noreturn]] void start(const std::vector<char*>& argv, const run_options& options, int in, int out,
                        int err)
{
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Whatever the test runner ignores, the program meets the defaults.
    std::signal(SIGPIPE, SIG_DFL);
    switch (options.how) {
    case streams::normal:
        break;
    case streams::stdout_full:
        dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        break;
    case streams::stdout_closed:
        close(STDOUT_FILENO);
        break;
    case streams::stdin_closed:
        close(STDIN_FILENO);
        break;
    case streams::stdout_capped: {
        // As `ulimit -f` caps a file. SIGXFSZ keeps its default action,
        // which ends a program that does not see to it, unless asked.
        std::signal(SIGXFSZ, options.file_size_signal_ignored ? SIG_IGN : SIG_DFL);
        const rlimit cap{options.output_cap, options.output_cap};
        setrlimit(RLIMIT_FSIZE, &cap);
        break;
    }
    case streams::stdout_reader_gone: {
        int gone[2];
        if (pipe(gone) == 0) {
            close(gone[0]);
            dup2(gone[1], STDOUT_FILENO);
        }
        break;
    }
    }

    exec(argv);
}

run_result run(const std::vector<std::string>& command, const std::string& input,
               const run_options& options)
{
    // Files for input and output, so nothing can block whatever the program
    // does or does not read. Standard error is a pipe, because a capped
    // output limit applies to every file the program writes; it is closed
    // on exec, so that a program started at the same time by another
    // thread cannot hold it open.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    int err[2];
    if (in == nullptr || out == nullptr || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make the program's streams");
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);

    const std::vector<char*> argv = argument_vector(command, options.arguments);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0)
        start(argv, options, fileno(in), fileno(out), err[1]);
    close(err[1]);
    std::string complaint = read_to_end(err[0]);
    close(err[0]);

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // The program shared the input file's offset, and left it where the
    // rest begins.
    run_result result{contents(out), std::move(complaint),
                      WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus),
                      read_to_end(fileno(in))};
    std::fclose(in);
    std::fclose(out);
    return result;
}

// Under an emulator on a loaded machine a program has been seen to end at
// once, with status 1 and nothing written, before it ran at all. No run of
// the program itself ends so: every failure it reports says why on
// standard error.
bool did_not_start(const run_result& result)
{
    return result.status != 0 && result.status < 128 && result.out.empty() && result.err.empty();
}

} // namespace

run_result run_program(const std::vector<std::string>& command, const std::string& input,
                       const run_options& options)
{
    constexpr int tries = 3;
    run_result result = run(command, input, options);
    for (int tried = 1; tried < tries && did_not_start(result); ++tried)
        result = run(command, input, options);
    if (did_not_start(result)) {
        result.err = "[the program under test did not start: status "
            + std::to_string(result.status) + " and no output, " + std::to_string(tries)
            + " times]";
    }
    return result;
}

void become(const std::vector<std::string>& command) { exec(argument_vector(command)); }

} // namespace testing_support
