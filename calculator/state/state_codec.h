// The state file's bytes: the values of the saved fields as little-endian doubles, one record
// of 8 bytes each, then one caption a line, each ended by CR LF. No header, no count.
//
//   encodeState({2.5, 227}, {"Head"})  ==  00 00 00 00 00 00 04 40  00 00 00 00 00 60 6C 40
//                                          'H' 'e' 'a' 'd' 0D 0A
//
// A caption is written up to its first CR, LF or NUL, so that it stays one line.
//
// Reading splits the caption text at CR, LF or CR LF (one end); a NUL ends the text; a last
// line without an end still counts; LF CR and CR CR are two ends. Captions are written as
// UTF-8 and read as UTF-8 when they are valid UTF-8, otherwise as Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindale {

inline constexpr size_t kValueRecordSize = 8;

std::vector<uint8_t> encodeState(const std::vector<double>& values, const std::vector<std::string>& captions);

struct DecodedState {
    std::vector<double> values;        // every whole record among the first `valueCount`
    std::vector<std::string> captions; // UTF-8, every line of the caption section
};

// The first valueCount * 8 bytes are the value section; a shorter file gives only its whole
// records and no captions.
DecodedState decodeState(std::string_view bytes, size_t valueCount);

std::vector<std::string> splitCaptionLines(std::string_view text);

// The part of a caption that the file keeps: everything before its first CR, LF or NUL.
std::string_view oneLineCaption(std::string_view caption);

// A caption line as UTF-8: kept when it is valid UTF-8, otherwise read as Windows-1252.
std::string captionToUtf8(std::string_view line);

} // namespace brindale
