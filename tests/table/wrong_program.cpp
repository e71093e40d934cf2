// A program for the runner's own tests: right by default, and wrong in
// one way a broken program could be, as its first argument names. The
// runner passes a case's arguments after it.
//
// Right, it copies standard input up to a NUL to standard output, leaving
// the rest unread, then writes each of
// the case's arguments on a line of its own, says "note" on standard error
// and exits with status 3. For an input of "pipe\n" it writes until a
// write fails.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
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
