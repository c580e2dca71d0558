// The colours the program names, as the field's settings and the sheet's layout store them.
// Plain numbers, so the value logic can hold a colour without knowing how one is drawn;
// an implementation of the toolkit turns them into colours on the screen (toolkit/colors.h).
#pragma once

#include <cstdint>

namespace brindale {

// Blue, green and red in the second, third and fourth bytes from the top: 0x00BBGGRR.
using TColor = int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clYellow = 0x00FFFF;

} // namespace brindale
