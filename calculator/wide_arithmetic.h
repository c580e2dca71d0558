// The two steps of 128-bit integer arithmetic that extended arithmetic needs: the full product
// of two 64-bit significands, and a 128-bit dividend divided by a 64-bit significand.
//
// Where the compiler has a 128-bit integer (GCC and Clang on 64-bit processors and on
// WebAssembly) it does the work; elsewhere (32-bit ARM, Microsoft's compiler) the same results
// come from 32-bit halves. Both forms are always compiled, so the tests hold one against the
// other wherever both can run.
#pragma once

#include <cstdint>

namespace brindale::wide {

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

namespace portable {

inline Product multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The middle column collects three 32-bit halves, which cannot overflow 64 bits.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Long division in base 2^32 of (high:low) by a divisor whose top bit is set; high must be
// below the divisor, so the quotient fits 64 bits. Each quotient digit is estimated from the
// divisor's top half and corrected at most twice.
inline Quotient divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFFu;
    const auto digit = [&](std::uint64_t partial, std::uint64_t next) {
        std::uint64_t q = partial / d1;
        std::uint64_t r = partial - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase)
                break;
        }
        return q;
    };
    const std::uint64_t l1 = low >> 32, l0 = low & 0xFFFFFFFFu;
    const std::uint64_t q1 = digit(high, l1);
    // The partial remainder fits 64 bits once the digit is right; the wrap-around is exact.
    const std::uint64_t partial = (high << 32) + l1 - q1 * divisor;
    const std::uint64_t q0 = digit(partial, l0);
    return {(q1 << 32) | q0, (partial << 32) + l0 - q0 * divisor};
}

} // namespace portable

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Native128;

inline Product multiply(std::uint64_t a, std::uint64_t b)
{
    const Native128 p = static_cast<Native128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

inline Quotient divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    const Native128 dividend = (static_cast<Native128>(high) << 64) | low;
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    // The remainder is below the divisor, so its low 64 bits are all of it: one division, not two.
    return {quotient, low - quotient * divisor};
}
#else
inline Product multiply(std::uint64_t a, std::uint64_t b) { return portable::multiply(a, b); }
inline Quotient divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    return portable::divide(high, low, divisor);
}
#endif

} // namespace brindale::wide
