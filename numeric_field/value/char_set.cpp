/*
 * Builds the set of characters a field accepts, starting from an empty bitset and adding single
 * characters and inclusive ranges. One factory chooses by edit type and the other by string
 * character set; the first leaves etString empty for the second to fill.
 */
#include "numeric_field/value/char_set.h"

namespace brindale {

void CharSet::add(std::string_view chars)
{
    for (char c : chars)
        bits_.set(static_cast<unsigned char>(c));
}

void CharSet::addRange(unsigned char first, unsigned char last)
{
    // The counter is wider than the bounds: with last at 255, an unsigned char would wrap to 0 and
    // the loop would never end.
    for (unsigned c = first; c <= last; ++c)
        bits_.set(c);
}

CharSet CharSet::forEditType(TEditType kind, char decimalSeparator)
{
    CharSet s;
    switch (kind) {
    case TEditType::etBinary:
        s.add("01");
        break;
    case TEditType::etFloat:
        s.addRange('0', '9');
        s.add("-E");
        // A view of length one, because a lone char has no terminator.
        s.add(std::string_view(&decimalSeparator, 1));
        break;
    case TEditType::etHex:
        s.addRange('0', '9');
        s.addRange('A', 'F');
        break;
    case TEditType::etInteger:
        s.addRange('0', '9');
        s.add("-");
        break;
    case TEditType::etString:
        break; // filled from the string character set
    }
    return s;
}

CharSet CharSet::forStringCharSet(TStringCharSet set)
{
    CharSet s;
    switch (set) {
    case TStringCharSet::scFull:
        s.bits_.set();
        break;
    case TStringCharSet::scAlpha:
        s.addRange('A', 'Z');
        s.addRange('a', 'z');
        break;
    case TStringCharSet::scDigit:
        s.addRange('0', '9');
        break;
    case TStringCharSet::scTime:
        s.addRange('0', '9');
        s.add(":");
        break;
    case TStringCharSet::scDate:
        s.addRange('0', '9');
        s.add(".");
        break;
    }
    return s;
}

} // namespace brindale
