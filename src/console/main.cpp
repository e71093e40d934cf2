// trapezoid: asks for two bounds and a number of subintervals, and prints
// the trapezoidal approximation of the area under the built-in curve.
// Command-line arguments are ignored, and so is the environment, but for
// what the C library itself takes from it (GLIBC_TUNABLES can choose its
// exp, and so the digits).
#include "console/dialogue.hpp"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
// WASI has no signals, and its signal.h refuses to be included.
#ifndef __wasi__
#include <csignal>
#endif

namespace {

// What follows the count is left for whoever reads the input next. A file
// gets it back by itself: the C library moves the offset back at exit. A
// pipe or a socket cannot be read back, so it is read a byte at a time, as
// a shell's read builtin reads one, and nothing past the count leaves it
// but the one character that ends the count. A terminal hands over the
// line typed, which is consumed whole, so nothing is left for a shell to
// run.
void read_no_further_than_needed(std::FILE* in)
{
    struct stat status {};
    if (fstat(fileno(in), &status) != 0)
        return;
    bool stream = false;
#ifdef S_ISFIFO
    stream = stream || S_ISFIFO(status.st_mode);
#endif
#ifdef S_ISSOCK
    stream = stream || S_ISSOCK(status.st_mode);
#endif
    if (stream)
        std::setvbuf(in, nullptr, _IONBF, 0);
}

} // namespace

int main()
{
#ifdef SIGXFSZ
    // A file size limit then fails the write, which is reported, instead of
    // ending the program silently.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    read_no_further_than_needed(stdin);
    const int status = console::run_dialogue(stdin, stdout, stderr);
    // After a failure, whatever stdio still holds for standard output must
    // not be tried again at exit; every prompt shown was already flushed.
    if (status != EXIT_SUCCESS)
        std::_Exit(status);
    return console::close_output(stdout, stderr) ? EXIT_SUCCESS : EXIT_FAILURE;
}
