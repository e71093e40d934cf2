// Each prompt must reach the user before the program waits for the answer,
// both over pipes (where stdio would otherwise hold it in its buffer) and
// at a terminal.
#include "support/become.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Reads from fd until the output so far contains `wanted`, or gives up
// after `patience`. Returns all that was read.
std::string read_until(int fd, const std::string& wanted, std::chrono::milliseconds patience)
{
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (seen.find(wanted) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

void type(int fd, const std::string& text)
{
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

int exit_status(pid_t pid)
{
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

constexpr auto patience = 10s;

[[noreturn]] void become_the_program() { testing_support::become({TRAPEZOID_PROGRAM}); }

// The program with its input and both of its outputs on pipes, as another
// program driving the dialogue would have it.
struct piped_program {
    pid_t pid = -1;
    int keyboard = -1;
    int screen = -1;
};

piped_program start_over_pipes()
{
    int to_program[2];
    int from_program[2];
    piped_program p;
    if (pipe(to_program) != 0 || pipe(from_program) != 0)
        return p;
    p.pid = fork();
    if (p.pid == 0) {
        dup2(to_program[0], STDIN_FILENO);
        dup2(from_program[1], STDOUT_FILENO);
        dup2(from_program[1], STDERR_FILENO);
        close(to_program[1]);
        close(from_program[0]);
        become_the_program();
    }
    close(to_program[0]);
    close(from_program[1]);
    p.keyboard = to_program[1];
    p.screen = from_program[0];
    return p;
}

TEST(Prompts, ReachAProgramDrivingTheDialogueOverPipes)
{
    const piped_program program = start_over_pipes();
    ASSERT_GE(program.pid, 0);
    const int keyboard = program.keyboard;
    const int screen = program.screen;
    const pid_t pid = program.pid;

    EXPECT_EQ(read_until(screen, ">", patience), "Enter left and right bounds>");
    // With only one bound typed the program must wait, saying nothing.
    type(keyboard, "0\n");
    EXPECT_EQ(read_until(screen, ">", 200ms), "");
    type(keyboard, "100\n");
    EXPECT_EQ(read_until(screen, ">", patience), "Enter number of subintervals>");
    type(keyboard, "4\n");
    close(keyboard);
    EXPECT_EQ(read_until(screen, "14.204645", patience),
              "The approximate total area using\nthe trapezoidal method is: 14.204645");
    close(screen);
    EXPECT_EQ(exit_status(pid), 0);
}

// A bound that is not a number is refused as soon as it has been read
// whole, not once the line after it has come too.
TEST(Prompts, RefuseALeftBoundBeforeTheRightOneIsTyped)
{
    const piped_program program = start_over_pipes();
    ASSERT_GE(program.pid, 0);

    EXPECT_EQ(read_until(program.screen, ">", patience), "Enter left and right bounds>");
    type(program.keyboard, "zero\n");
    EXPECT_EQ(read_until(program.screen, "\n", patience),
              "trapezoid: expected the left bound, found \"zero\"\n");
    close(program.keyboard);
    close(program.screen);
    EXPECT_EQ(exit_status(program.pid), 1);
}

TEST(Prompts, AppearAtATerminalBeforeEachAnswer)
{
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    // A build chroot may have no pseudo-terminals (no devpts) to offer.
    if (pid < 0)
        GTEST_SKIP() << "no pseudo-terminal to run the program at: " << std::strerror(errno);
    if (pid == 0)
        become_the_program();

    // The terminal echoes what is typed and turns "\n" into "\r\n".
    EXPECT_EQ(read_until(terminal, ">", patience), "Enter left and right bounds>");
    type(terminal, "0 100\n");
    EXPECT_EQ(read_until(terminal, "subintervals>", patience),
              "0 100\r\nEnter number of subintervals>");
    type(terminal, "4\n");
    EXPECT_EQ(read_until(terminal, "14.204645", patience),
              "4\r\nThe approximate total area using\r\nthe trapezoidal method is: 14.204645");
    EXPECT_EQ(exit_status(pid), 0);
    close(terminal);
}

// stdio takes a terminal's line a buffer at a time. Were only what it took
// consumed, the rest of a long line would be the shell's next command.
TEST(AtATerminal, TheLineThatHoldsTheCountIsConsumedToItsEnd)
{
    int keyboard = -1;
    int line = -1;
    if (openpty(&keyboard, &line, nullptr, nullptr, nullptr) != 0)
        GTEST_SKIP() << "no pseudo-terminal to run the program at: " << std::strerror(errno);
    termios settings{};
    ASSERT_EQ(tcgetattr(line, &settings), 0);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(tcsetattr(line, TCSANOW, &settings), 0);
    // Longer than any buffer stdio gives a terminal, shorter than a line
    // the terminal holds.
    type(keyboard, "0 100 4" + std::string(3000, ' ') + "echo LEAKED\nnext\n");

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(line, STDIN_FILENO);
        dup2(line, STDOUT_FILENO);
        dup2(line, STDERR_FILENO);
        close(keyboard);
        become_the_program();
    }
    EXPECT_EQ(exit_status(pid), 0);
    EXPECT_EQ(read_until(line, "\n", patience), "next\n");
    close(line);
    close(keyboard);
}

} // namespace
