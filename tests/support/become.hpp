// In a child process: becomes `command`, with the streams it already has.
#pragma once

#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

[[noreturn]] inline void become(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace testing_support
