// trapezoid: asks for two bounds and a number of subintervals, and prints
// the trapezoidal approximation of the area under the built-in curve.
// Command-line arguments are ignored, and so is the environment, but for
// what the C library itself takes from it (GLIBC_TUNABLES can choose its
// exp, and so the digits).
#include "console/dialogue.hpp"
#ifdef __wasi__
#include "console/page_host.hpp"
#endif

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
// WASI has no signals, and its signal.h refuses to be included.
#ifndef __wasi__
#include <csignal>
#endif

namespace {

// What follows the count is left for whoever reads the input next. A file
// gets it back when the run ends (leave_the_rest). A pipe or a socket
// cannot be read back, so it is read a byte at a time, as a shell's read
// builtin reads one, and nothing past the count leaves it but the one
// character that ends the count. A terminal hands over the line typed,
// which is consumed whole (leave_the_rest), so nothing is left for a shell
// to run.
void read_no_further_than_needed(std::FILE* in)
{
    struct stat status { };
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
#ifdef _WIN32
    // Files and pipes are read as bytes, as on every other platform. Text
    // mode's ftell counts every "\n" still buffered as a "\r\n", so in a
    // file with bare line ends it lands short of what was read; in a pipe it
    // would take a Ctrl-Z byte for the end of the input, and read past the
    // "\r" that ends a count to see whether a "\n" follows. Bytes read
    // alike, since "\r" is white space to the readers. Only the console
    // keeps text mode, where Ctrl-Z is how a user ends the input.
    if (!S_ISCHR(status.st_mode))
        _setmode(fileno(in), _O_BINARY);
#endif
}

// Whatever way the run ended. A file's offset is moved to just after what
// the dialogue read, once: not every C library does so at exit (mingw's
// does not), and none does after a failure, which ends the run with
// _Exit. At a terminal the rest of the line is read: stdio takes a
// terminal's line a buffer at a time, and what it did not take of a long
// one would be read next by the shell, and run.
void leave_the_rest(std::FILE* in)
{
    if (std::ferror(in) || std::feof(in))
        return;
    const int fd = fileno(in);
    struct stat status { };
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
#ifdef _WIN32
        // The Windows C library's fflush drops what it buffered of an input
        // file but leaves the offset where its reads left it. Its ftell and
        // _lseek are 32-bit, even on 64-bit Windows: a file's offset past
        // 2 GiB needs the 64-bit calls.
        const __int64 read_so_far = _ftelli64(in);
        if (read_so_far >= 0)
            _lseeki64(fd, read_so_far, SEEK_SET);
#else
        // POSIX's fflush of an input file both moves the offset back over
        // what was buffered and unread, and empties the buffer, so the C
        // library's exit, which does the same, finds nothing more to move.
        // Seeking the descriptor behind stdio's back would be undone by
        // that second move.
        std::fflush(in);
#endif
    } else if (isatty(fd)) {
        for (int c = std::getc(in); c != EOF && c != '\n'; c = std::getc(in)) { }
    }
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
#ifdef __wasi__
    const int status = console::run_dialogue(stdin, stdout, stderr, console::area_told_to_the_page);
#else
    const int status = console::run_dialogue(stdin, stdout, stderr);
#endif
    leave_the_rest(stdin);
    // After a failure, whatever stdio still holds for standard output must
    // not be tried again at exit; every prompt shown was already flushed.
    if (status != EXIT_SUCCESS)
        std::_Exit(status);
    return console::close_output(stdout, stderr) ? EXIT_SUCCESS : EXIT_FAILURE;
}
