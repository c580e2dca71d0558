#include "calculator/state/state_codec.h"

#include "base/bit_cast.h"
#include "base/utf8.h"

#include <algorithm>

namespace brindale {

namespace {

void appendDouble(std::vector<uint8_t>& out, double value)
{
    auto bits = bitCast<uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        out.push_back(static_cast<uint8_t>(bits & 0xFF));
}

double readDouble(std::string_view bytes, size_t offset)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    return bitCast<double>(bits);
}

bool validUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Windows-1252 at 0x80..0x9F; the five codes it leaves undefined keep their own value.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::vector<uint8_t> encodeState(const std::vector<double>& values, const std::vector<std::string>& captions)
{
    std::vector<uint8_t> out;
    out.reserve(values.size() * kValueRecordSize + captions.size() * 24);
    for (double v : values)
        appendDouble(out, v);
    for (const std::string& caption : captions) {
        // A line break or NUL inside a caption would shift every later caption on reading.
        const std::string_view line = oneLineCaption(caption);
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

std::string_view oneLineCaption(std::string_view caption)
{
    return caption.substr(0, std::min(caption.find_first_of(std::string_view("\r\n\0", 3)), caption.size()));
}

std::vector<std::string> splitCaptionLines(std::string_view text)
{
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(captionToUtf8(text.substr(start, i - start)));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(captionToUtf8(text.substr(start)));
    return lines;
}

std::string captionToUtf8(std::string_view line)
{
    if (validUtf8(line))
        return std::string(line);
    std::string out;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

DecodedState decodeState(std::string_view bytes, size_t valueCount)
{
    DecodedState state;
    const size_t valueBytes = valueCount * kValueRecordSize;
    const size_t whole = std::min(bytes.size(), valueBytes) / kValueRecordSize;
    for (size_t k = 0; k < whole; ++k)
        state.values.push_back(readDouble(bytes, k * kValueRecordSize));
    if (bytes.size() > valueBytes)
        state.captions = splitCaptionLines(bytes.substr(valueBytes));
    return state;
}

} // namespace brindale
