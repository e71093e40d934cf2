// integrand_sweep: the heights of the curve across the abscissae a dialogue
// can reach before a height overflows, folded into one digest of their bits.
//
//     integrand_sweep [DIGEST]
//
// It prints how many heights it took and their digest, and with DIGEST
// given exits 1 unless the two agree. Builds whose C library's exp is one
// piece of code on every processor (musl, wasi-libc) must all print the same
// digest, so that their programs print the same digits for every input.
#include "area/integrand.hpp"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// FNV-1a over the eight bytes of each height, lowest first.
struct digest {
    std::uint64_t value = 0xcbf29ce484222325U;

    void add(double height)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &height, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            value ^= (bits >> (8 * i)) & 0xffU;
            value *= 0x100000001b3U;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Whole abscissae from far below the underflow of e^(rate x) to past the
    // overflow of the heights, and between each two a point of no short
    // binary form, so the exponent's every bit varies.
    digest d;
    long count = 0;
    for (long x = -600000; x <= 560000; x += 2) {
        d.add(area::integrand(static_cast<double>(x)));
        d.add(area::integrand(static_cast<double>(x) + 0.7071067811865476));
        count += 2;
    }
    char said[64];
    std::snprintf(said, sizeof said, "%016" PRIx64, d.value);
    std::printf("%ld heights, digest %s\n", count, said);
    if (argc > 1 && std::strcmp(argv[1], said) != 0) {
        std::printf("expected digest %s\n", argv[1]);
        return 1;
    }
    return 0;
}
