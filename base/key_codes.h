// The codes of the keys the program tells apart, as its key steps and its toolkit both name
// them: the desktop's virtual-key numbers, with letters and digits as their upper-case codes.
#pragma once

#include <cstdint>

namespace brindale {

using KeyCode = uint16_t;

namespace vk {
inline constexpr KeyCode Back = 8;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Shift = 16;
inline constexpr KeyCode Control = 17;
inline constexpr KeyCode Menu = 18; // Alt
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Prior = 33; // Page Up
inline constexpr KeyCode Next = 34;  // Page Down
inline constexpr KeyCode End = 35;
inline constexpr KeyCode Home = 36;
inline constexpr KeyCode Left = 37;
inline constexpr KeyCode Up = 38;
inline constexpr KeyCode Right = 39;
inline constexpr KeyCode Down = 40;
inline constexpr KeyCode Delete = 46;
inline constexpr KeyCode F2 = 113;
// A key the steps have no use for; never 0, which means a key was dropped.
inline constexpr KeyCode Unknown = 0xFF;
} // namespace vk

} // namespace brindale
