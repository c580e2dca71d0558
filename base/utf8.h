// UTF-8, the program's text: a character appended, and a text read as its characters.
#pragma once

#include <string>
#include <string_view>

namespace brindale {

// Picks the shortest form that holds c and writes its bits highest first, six to each byte after
// the lead: U+20AC becomes E2 82 AC.
inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A byte that starts no character, or a sequence cut short, reads as U+FFFD.
inline std::u32string utf8Characters(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Zero marks a byte that cannot lead: a continuation byte (0x80 to 0xBF) or 0xF8 and
        // above.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The mask strips the length marker: for lead 0xE2, 0x7F >> 3 is 0x0F, leaving 2.
        char32_t c = length <= 1 ? lead : lead & (0x7F >> length);
        // Checked before the loop, so text[i + k] never reads past the end.
        bool whole = length != 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out += whole ? c : U'\uFFFD';
        // After a failure only one byte is skipped, so a good character behind it survives: E2 41
        // reads as U+FFFD, then A.
        i += whole ? length : 1;
    }
    return out;
}

} // namespace brindale
