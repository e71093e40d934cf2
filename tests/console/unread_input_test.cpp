// What follows the count is left for whoever reads the input next: in a
// file, whose offset the program moves back to just after the count, and
// in a pipe, which it reads a byte at a time, taking only the one
// character that ends the count.
#include "support/become.hpp"
#include "support/captured_text.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::rest_of;

const std::string answers = "0 100\n4 and more\nnext line\n";

// Runs the program on `in`, its output thrown away, and gives its status.
int run_on(int in)
{
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, STDIN_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        testing_support::become({TRAPEZOID_PROGRAM});
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

TEST(WhatFollowsTheCount, StaysInAFile)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    ASSERT_EQ(write(fd, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);

    EXPECT_EQ(run_on(fd), 0);
    // The program shared the file's offset, and left it just after the count.
    EXPECT_EQ(rest_of(fd), " and more\nnext line\n");
    std::fclose(file);
}

TEST(WhatFollowsTheCount, StaysInAPipeButForTheCharacterThatEndsIt)
{
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(write(pipe_ends[1], answers.data(), answers.size()),
              static_cast<ssize_t>(answers.size()));
    close(pipe_ends[1]);

    EXPECT_EQ(run_on(pipe_ends[0]), 0);
    EXPECT_EQ(rest_of(pipe_ends[0]), "and more\nnext line\n");
    close(pipe_ends[0]);
}

// A socket cannot be read back either; read through a buffer, it would
// lose the rest of the line and the next.
TEST(WhatFollowsTheCount, StaysInASocketButForTheCharacterThatEndsIt)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ASSERT_EQ(write(ends[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    ASSERT_EQ(shutdown(ends[1], SHUT_WR), 0);

    EXPECT_EQ(run_on(ends[0]), 0);
    EXPECT_EQ(rest_of(ends[0]), "and more\nnext line\n");
    close(ends[0]);
    close(ends[1]);
}

} // namespace
