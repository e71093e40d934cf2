// A program for the runner's own tests: right by default, and wrong in
// one way a broken program could be, as its first argument names. The
// runner passes a case's arguments after it.
//
// Right, it copies standard input up to a NUL to standard output, leaving
// the rest unread, then writes each of
// the case's arguments on a line of its own, says "note" on standard error
// and exits with status 3. For an input of "pipe\n" it writes until a
// write fails.
//
// Whatever its mode, it first says so on standard error, and ends with
// status 125, if it was started holding a descriptor of the runner's own:
// another case's temporary file, or /dev/full beside the standard output
// it was made.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A descriptor past the three streams that names /dev/full or a deleted
// file, as the runner's temporary files are; -1 if there is none.
// Descriptors a caller of the runner left open on anything else are theirs.
int runners_descriptor()
{
    for (int fd = 3; fd < 1024; ++fd) {
        char link[64];
        char target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, target, sizeof target - 1);
        if (length < 0)
            continue;
        const std::string name(target, static_cast<std::size_t>(length));
        if (name == "/dev/full" || name.ends_with(" (deleted)"))
            return fd;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int fd = runners_descriptor(); fd >= 0) {
        std::fprintf(stderr, "started holding the runner's descriptor %d\n", fd);
        return 125;
    }
    const std::string mode = argc > 1 ? argv[1] : "right";
    // A byte at a time, so that what follows a NUL, which ends the input
    // it takes, is left unread; greedy, it reads on to the end, and drops it.
    std::string in;
    bool after_nul = false;
    for (char c; read(STDIN_FILENO, &c, 1) == 1;) {
        if (c == '\0') {
            if (mode != "greedy")
                break;
            after_nul = true;
        } else if (!after_nul) {
            in += c;
        }
    }

    if (in == "pipe\n") {
        // A reader that has gone ends a program with SIGPIPE's default
        // action, and a program started with it ignored lives on to say so.
        for (int i = 0; i < 100; ++i) {
            if (std::fputs("lost\n", stdout) == EOF || std::fflush(stdout) != 0) {
                std::fputs("write failed\n", stderr);
                return 1;
            }
        }
        return 0;
    }

    std::string out = in;
    for (int i = 2; i < argc; ++i)
        out += std::string(argv[i]) + "\n";
    std::string err = "note\n";
    int status = 3;
    if (mode == "extra")
        out += "EXTRA";
    else if (mode == "short" && !out.empty())
        out.pop_back();
    else if (mode == "status")
        status = 0;
    else if (mode == "swapped")
        out.swap(err);
    else if (mode == "silent_err")
        err.clear();
    else if (mode == "crlf") {
        for (std::string* text : {&out, &err}) {
            for (std::size_t at = 0; (at = text->find('\n', at)) != std::string::npos; at += 2)
                text->insert(at, "\r");
        }
    } else if (mode == "posix_row" && in == "posix\n")
        out = "elsewhere\n";

    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputs(err.c_str(), stderr);
    std::fflush(stdout);
    if (mode == "signal")
        std::raise(SIGTERM);
    return status;
}
