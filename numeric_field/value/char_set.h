// A set of the 256 character codes, tested in constant time.
#pragma once

#include <bitset>
#include <string_view>

namespace brindale {

enum class TEditType : unsigned char { etBinary = 0, etFloat = 1, etHex = 2, etInteger = 3, etString = 4 };
enum class TStringCharSet : unsigned char { scFull = 0, scAlpha = 1, scDigit = 2, scTime = 3, scDate = 4 };

class CharSet {
public:
    bool contains(unsigned char c) const { return bits_.test(c); }
    bool empty() const { return bits_.none(); }
    bool full() const { return bits_.all(); }

    // Characters beyond the 8-bit range (typed letters of other scripts) belong only to the
    // full set: every narrower set is made of ASCII characters.
    bool containsCode(char32_t c) const { return c < 256 ? contains(static_cast<unsigned char>(c)) : full(); }

    static CharSet forEditType(TEditType kind, char decimalSeparator);
    static CharSet forStringCharSet(TStringCharSet set);

private:
    void add(std::string_view chars);
    void addRange(unsigned char first, unsigned char last);

    std::bitset<256> bits_;
};

} // namespace brindale
