// In a child process: becomes `command`, with the streams it already has.
#pragma once

#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

// The vector execvp takes: the words, and the null pointer that ends them.
// Made before a fork where the child of a process with threads must not
// allocate.
inline std::vector<char*> argument_vector(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const auto& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] inline void exec(const std::vector<char*>& argv)
{
    execvp(argv[0], argv.data());
    _exit(127);
}

[[noreturn]] inline void become(const std::vector<std::string>& command)
{
    exec(argument_vector(command));
}

} // namespace testing_support
