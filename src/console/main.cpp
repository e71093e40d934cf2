// trapezoid: asks for two bounds and a number of subintervals, and prints
// the trapezoidal approximation of the area under the built-in curve.
// Command-line arguments are ignored, and so is the environment, but for
// what the C library itself takes from it (GLIBC_TUNABLES can choose its
// exp, and so the digits).
#include "console/dialogue.hpp"

#include <cstdio>
#include <cstdlib>
// WASI has no signals, and its signal.h refuses to be included.
#ifndef __wasi__
#include <csignal>
#endif

int main()
{
#ifdef SIGXFSZ
    // A file size limit then fails the write, which is reported, instead of
    // ending the program silently.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const int status = console::run_dialogue(stdin, stdout, stderr);
    // After a failure, whatever stdio still holds for standard output must
    // not be tried again at exit; every prompt shown was already flushed.
    if (status != EXIT_SUCCESS)
        std::_Exit(status);
    return console::close_output(stdout, stderr) ? EXIT_SUCCESS : EXIT_FAILURE;
}
