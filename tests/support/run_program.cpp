/*
 * Runs TRAPEZOID_PROGRAM in a forked child whose standard streams are temporary files, and reads
 * two of them back once it has ended. The input is written and rewound before the fork, because
 * the child shares the file's offset. The child applies the asked-for stream fault after the plain
 * redirections, so that it replaces one of them.
 */
#include "support/run_program.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

namespace testing_support {
namespace {

// The child's writes moved the shared offset to the end of its output, hence the rewind.
std::string contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file))
        text += static_cast<char>(c);
    return text;
}

} // namespace

run_result run_program(const std::string& input, streams how)
{
    // Temporary files rather than pipes: nothing can block, whatever the
    // program does or does not read.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (in == nullptr || out == nullptr || err == nullptr)
        throw std::runtime_error("cannot make temporary files");
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        dup2(fileno(in), STDIN_FILENO);
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        if (how == streams::stdout_full) {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, STDOUT_FILENO);
        }
        if (how == streams::stdout_closed)
            close(STDOUT_FILENO);
        if (how == streams::stdin_closed)
            close(STDIN_FILENO);
        execl(TRAPEZOID_PROGRAM, TRAPEZOID_PROGRAM, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves alone the stdio buffers copied from the
        // parent.
        _exit(127);
    }

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // SIGABRT, signal 6, gives 134.
    run_result result{contents(out), contents(err),
                      WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus)};
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return result;
}

} // namespace testing_support
