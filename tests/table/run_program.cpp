// Starting a program in a child process, with its streams set up as each
// case asks.
#include "table/run_program.hpp"

#include "support/become.hpp"
#include "support/captured_text.hpp"

#include <algorithm>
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

// All that was written to the file.
std::string contents(std::FILE* file)
{
    std::rewind(file);
    return rest_of(file);
}

// In the child: set up the streams and start the command. Only returns by
// ending the child. A descriptor that cannot be made ends it with status
// 126, which no case expects.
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
    case streams::stdin_pipe:
        break;
    case streams::stdout_full: {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full < 0 || dup2(full, STDOUT_FILENO) < 0)
            _exit(126);
        break;
    }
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
        if (pipe2(gone, O_CLOEXEC) != 0 || dup2(gone[1], STDOUT_FILENO) < 0)
            _exit(126);
        close(gone[0]);
        break;
    }
    }

    exec(argv);
}

// A temporary file that no other program started meanwhile inherits: it
// is made close-on-exec, where one marked so only afterwards would already
// be held by a program that another thread forked in between.
std::FILE* private_file()
{
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp")
        + "/trapezoid-table-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot make the program's streams");
    unlink(name.c_str());
    std::FILE* file = fdopen(fd, "w+");
    if (file == nullptr) {
        close(fd);
        throw std::runtime_error("cannot make the program's streams");
    }
    return file;
}

// Where a run's input comes from: a file, whose offset each run shares and
// leaves, or a pipe holding the whole input, whose writing end is closed
// before the first run so that it ends where the input does.
class input_source {
public:
    input_source(const std::string& input, bool through_pipe, std::uint64_t offset)
    {
        if (!through_pipe) {
            file_ = private_file();
            fd_ = fileno(file_);
            start_ = static_cast<off_t>(offset);
            if (pwrite(fd_, input.data(), input.size(), start_) != static_cast<ssize_t>(input.size())
                || lseek(fd_, start_, SEEK_SET) != start_)
                throw std::runtime_error("cannot write the program's input");
            return;
        }
        if (offset != 0)
            throw std::runtime_error("a pipe's input begins where the pipe does");
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make the program's streams");
        fd_ = ends[0];
        const bool fits = input.size() <= static_cast<std::size_t>(fcntl(ends[1], F_GETPIPE_SZ));
        const bool written = fits
            && write(ends[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
        close(ends[1]);
        if (!written)
            throw std::runtime_error("a pipe's input must fit the pipe");
    }
    input_source(const input_source&) = delete;
    input_source& operator=(const input_source&) = delete;
    ~input_source()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        else
            close(fd_);
    }

    int fd() const { return fd_; }

    // What the runs left: a file's from its offset, which stays where it is,
    // or the pipe's. An offset moved back before the input, into the hole
    // in front of it, is said as such, not read: the hole may be gigabytes.
    std::string rest() const
    {
        if (file_ == nullptr)
            return rest_of(fd_);
        const off_t at = lseek(fd_, 0, SEEK_CUR);
        if (at < start_)
            return "[the offset moved back to " + std::to_string(at) + ", before the input at "
                + std::to_string(start_) + "]";
        std::string text;
        char buffer[4096];
        for (off_t offset = at; offset >= 0;) {
            const ssize_t got = pread(fd_, buffer, sizeof buffer, offset);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
            offset += got;
        }
        return text;
    }

private:
    std::FILE* file_ = nullptr;
    int fd_ = -1;
    off_t start_ = 0;
};

run_result run_once(const std::vector<char*>& argv, int in, const run_options& options)
{
    // A file for output, so nothing can block whatever the program does or
    // does not write. Standard error is a pipe, because a capped output
    // limit applies to every file the program writes; it is closed on
    // exec, so that a program started at the same time by another thread
    // cannot hold it open.
    std::FILE* out = private_file();
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) {
        std::fclose(out);
        throw std::runtime_error("cannot make the program's streams");
    }
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0)
        start(argv, options, in, fileno(out), err[1]);
    close(err[1]);
    std::string complaint = rest_of(err[0]);
    close(err[0]);

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run_result result{contents(out), std::move(complaint),
                      WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus), ""};
    std::fclose(out);
    return result;
}

std::vector<run_result> run(const std::vector<std::string>& command, const std::string& input,
                            const run_options& options)
{
    const input_source in(input, options.how == streams::stdin_pipe, options.input_offset);
    std::vector<std::string> words = command;
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    const std::vector<char*> argv = argument_vector(words);
    std::vector<run_result> results;
    for (int i = 0; i < options.runs; ++i)
        results.push_back(run_once(argv, in.fd(), options));
    results.back().rest = in.rest();
    return results;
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

std::vector<run_result> run_programs(const std::vector<std::string>& command,
                                     const std::string& input, const run_options& options)
{
    constexpr int tries = 3;
    const auto any_did_not_start = [](const std::vector<run_result>& results) {
        return std::any_of(results.begin(), results.end(), did_not_start);
    };
    std::vector<run_result> results = run(command, input, options);
    for (int tried = 1; tried < tries && any_did_not_start(results); ++tried)
        results = run(command, input, options);
    for (run_result& result : results) {
        if (did_not_start(result)) {
            result.err = "[the program under test did not start: status "
                + std::to_string(result.status) + " and no output, " + std::to_string(tries)
                + " times]";
        }
    }
    return results;
}

run_result run_program(const std::vector<std::string>& command, const std::string& input,
                       const run_options& options)
{
    run_options once = options;
    once.runs = 1;
    return run_programs(command, input, once).front();
}

} // namespace testing_support
