// A value's bits seen as another type of the same size, as std::bit_cast does. LLVM's libc++
// 14 (the C++ library of the WebAssembly build) lacks std::bit_cast; the compiler's built-in,
// which GCC and clang both have, is what the standard one is made of.
#pragma once

#include <bit>

namespace brindale {

template <class To, class From> constexpr To bitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace brindale
