// A program as small as can show every property the checker reads: a
// function named as the program's bound reader, with buffers on its stack
// for a stack protector to guard, a formatting call that FORTIFY checks
// (the one kind that both GCC and clang check in C++), a load that
// AddressSanitizer checks and arithmetic that UBSan checks.
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace console {

[[gnu::noinline]] int read_real(std::FILE* in, const char* format, ...)
{
    char line[64];
    if (std::fgets(line, sizeof line, in) == nullptr)
        return 0;
    char copy[16];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(copy, std::strlen(line), format, args);
    va_end(args);
    const char* middle = copy + std::strlen(copy) / 2;
    return *middle * static_cast<int>(std::strlen(copy));
}

} // namespace console

int main() { std::printf("%d\n", console::read_real(stdin, "%s", "probe")); }
