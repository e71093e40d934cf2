// Prints the NaN that 0/0 makes as "%lf" prints it, with no line break: the
// sign comes from the processor and the spelling from the C library, so the
// tests ask the platform under test rather than assume either.
#include <cstdio>

int main()
{
    volatile double zero = 0.0;
    std::printf("%lf", zero / zero);
    return 0;
}
