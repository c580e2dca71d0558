/*
 * Keeps a field's text and its typed value in step, with the host's text as the only stored value.
 * Changes made through SetText go on to TextChanged, which in a loaded field that is not being
 * typed in calls Reformat; that checks the text, reads a value from it and writes it back through
 * SetText. This loop ends when the text written equals the one held. Since reading and checking
 * may themselves write, methods fetch the host's text again after such a call. The character set
 * must match the edit type before any text is judged.
 */
#include "numeric_field/value/field_value.h"

#include "base/errors.h"
#include "numeric_field/value/fixed_point.h"
#include "numeric_field/value/float_reading.h"
#include "numeric_field/value/integer_reading.h"

#include <cmath>
#include <cstring>

namespace brindale {

namespace {

// Trimming takes off the space and every control character below it.
constexpr unsigned char kLastBlank = ' ';
// A binary text is read from its first 255 characters only; the rest never counts.
constexpr size_t kBinaryReadLength = 255;
// The width of a binary or hex text written into a field without a MaxLength.
constexpr int kBinaryDefaultWidth = 8;
constexpr int kHexDefaultWidth = 4;

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would be
// negative and count as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= kLastBlank; }

bool isSignallingNaN(const double& v) noexcept
{
    if (!std::isnan(v))
        return false;
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Bit 51 is the top bit of the fraction; in a quiet NaN it is set, in a signalling one clear.
    return (bits & (uint64_t{1} << 51)) == 0;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, int count)
{
    size_t i = 0;
    for (int seen = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only other bytes count as a new
        // character. The loop stops at the start of the one after the last wanted: "é5" cut to 1
        // keeps both bytes of "é".
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && seen++ == count)
            break;
    }
    return text.substr(0, i);
}

} // namespace

FieldValue::FieldValue(TextHost& host, char decimalSeparator)
    : host_(host), decimalSeparator_(decimalSeparator)
{
}

FieldValue::FieldValue(TextHost& host, const FieldValue& like)
    : AutoFocus(like.AutoFocus), NextDialogOnEnter(like.NextDialogOnEnter),
      DialogOnCursorKeys(like.DialogOnCursorKeys), NextPriorStep(like.NextPriorStep), Precision(like.Precision),
      Decimals(like.Decimals), FocusWidthInc(like.FocusWidthInc), Min(like.Min), Max(like.Max),
      FocusAlignment(like.FocusAlignment), LimitCheck(like.LimitCheck), InError(like.InError),
      Typing(like.Typing), host_(host), decimalSeparator_(like.decimalSeparator_), editType_(like.editType_),
      stringCharSet_(like.stringCharSet_), noFocusAlignment_(like.noFocusAlignment_),
      currentAlignment_(like.currentAlignment_), colors_{like.colors_[0], like.colors_[1], like.colors_[2]},
      allowedChars_(like.allowedChars_), isLoaded_(like.isLoaded_)
{
}

void FieldValue::SetText(const std::string& text)
{
    // This test ends the recursion: "5" is rewritten as "5.00", whose own rewrite gives "5.00"
    // again and stops here.
    if (text == host_.fieldText())
        return;
    // The text is stored before the step runs, so OnChange and Reformat already see the new one.
    host_.replaceFieldText(text);
    TextChanged();
}

void FieldValue::TextChanged()
{
    if (OnChange)
        OnChange();
    if (isLoaded_ && !Typing)
        Reformat();
}

bool FieldValue::TextInvalid()
{
    if (editType_ == TEditType::etString)
        return false;

    const std::string& t = host_.fieldText();
    size_t first = 0;
    size_t last = t.size();
    while (first < last && isBlank(t[first]))
        ++first;
    while (last > first && isBlank(t[last - 1]))
        --last;
    if (first != 0 || last != t.size())
        SetText(t.substr(first, last - first));

    // Fetched anew because the trimming write may have run a whole Reformat. In a loaded float
    // field with 2 decimals, "  " becomes "", which is rewritten as "0.00", and that is the text
    // judged here.
    const std::string& text = host_.fieldText();
    if (text.empty())
        return true;
    bool invalid = false;
    for (char c : text)
        if (!allowedChars_.contains(static_cast<unsigned char>(c)))
            invalid = true;
    if (editType_ == TEditType::etInteger || editType_ == TEditType::etFloat) {
        size_t minus = text.find('-');
        if (minus != std::string::npos && (minus != 0 || text.size() == 1))
            invalid = true;
    }
    return invalid;
}

int32_t FieldValue::GetIntValue()
{
    const std::string& text = host_.fieldText();
    if (text.empty())
        return 0;
    switch (editType_) {
    case TEditType::etBinary:
        return BinToInt(std::string_view(text).substr(0, kBinaryReadLength));
    case TEditType::etHex:
        return readHexStrict(text);
    case TEditType::etInteger:
    case TEditType::etFloat:
        return readIntegerPrefix(text);
    case TEditType::etString:
        break;
    }
    return 0;
}

void FieldValue::SetIntValue(int32_t value)
{
    const int maxLength = host_.fieldMaxLength();
    switch (editType_) {
    case TEditType::etBinary:
        SetText(IntToBin(value, maxLength >= 1 ? maxLength : kBinaryDefaultWidth));
        break;
    case TEditType::etFloat:
        SetText(fixedText(value));
        break;
    case TEditType::etHex: {
        const int width = maxLength >= 1 ? maxLength : kHexDefaultWidth;
        std::string digits = hexDigits(value, width);
        SetText(digits);
        // In a loaded field the first write already does the cut inside its nested Reformat, so
        // this one finds an equal text and does nothing. While typing or before loading no rewrite
        // runs, and the cut happens here.
        if (static_cast<int>(digits.size()) > width)
            SetText(digits.substr(digits.size() - static_cast<size_t>(width)));
        break;
    }
    case TEditType::etInteger:
        SetText(std::to_string(value));
        break;
    case TEditType::etString:
        break;
    }
}

double FieldValue::GetFloatValue()
{
    if (editType_ != TEditType::etFloat)
        return 0;
    // Nearly every text is a plain number: it needs no trimming, every character is allowed,
    // and it has no minus sign but the first, so one pass both checks and reads it.
    const char sep = decimalSeparator_;
    // A separator that is blank, a minus or a digit could be mistaken for another part of the
    // number, and one not yet in allowedChars_ makes the text invalid, so these cases take the
    // slower path below.
    if (!isBlank(sep) && sep != '-' && (sep < '0' || sep > '9') && allowedChars_.contains(static_cast<unsigned char>(sep)))
        if (auto value = readPlainFloat(host_.fieldText(), sep))
            return *value;
    if (TextInvalid())
        return 0;
    return readFloat(host_.fieldText(), decimalSeparator_);
}

void FieldValue::SetFloatValue(const double& value)
{
    // Checked before either branch, so the text is untouched when this throws.
    if (isSignallingNaN(value))
        throw InvalidOpError();
    if (editType_ == TEditType::etFloat)
        SetText(fixedText(value));
    else
        SetIntValue(roundToInt32(value));
}

std::string FieldValue::fixedText(double value) const
{
    return fixedPointText(value, Precision, Decimals, decimalSeparator_);
}

bool FieldValue::CheckValue()
{
    if (editType_ == TEditType::etString)
        return false;
    // This may trim and rewrite the text, so the value is read only afterwards.
    if (TextInvalid()) {
        if (OnInvalidValue)
            OnInvalidValue();
        return true;
    }
    if (!LimitCheck)
        return false;
    const double value = editType_ == TEditType::etFloat ? GetFloatValue()
                                                         : static_cast<double>(GetIntValue());
    // Written as a negation so that a NaN, which fails every ordered comparison, counts as below
    // Min. A value equal to Min or Max is within the limits.
    if (!(value >= Min)) {
        if (OnLimitMin)
            OnLimitMin();
        return true;
    }
    if (value > Max) {
        if (OnLimitMax)
            OnLimitMax();
        return true;
    }
    return false;
}

void FieldValue::Reformat()
{
    // Assigned before the rewrite, so that a nested Reformat can replace it with the result for
    // the final text.
    InError = CheckValue();
    switch (editType_) {
    case TEditType::etFloat:
        SetFloatValue(GetFloatValue());
        break;
    case TEditType::etBinary:
    case TEditType::etHex:
    case TEditType::etInteger:
        SetIntValue(GetIntValue());
        break;
    case TEditType::etString:
        // A MaxLength of 0 means no limit; without this test it would cut the text to nothing.
        if (host_.fieldMaxLength() > 0)
            SetText(firstCharacters(host_.fieldText(), host_.fieldMaxLength()));
        break;
    }
    host_.paintNow();
}

void FieldValue::Loaded()
{
    // On the first call isLoaded_ is still false, so the rewrite fires OnChange but starts no
    // nested Reformat.
    Reformat();
    ApplyAlignment(noFocusAlignment_);
    isLoaded_ = true;
}

void FieldValue::ApplyAlignment(TAlignment alignment)
{
    if (alignment == currentAlignment_)
        return;
    currentAlignment_ = alignment;
    host_.showAlignment(alignment);
}

void FieldValue::SetEditType(TEditType kind)
{
    // Stored first, because SetStringCharSet and TextInvalid both act on the current kind.
    editType_ = kind;
    if (kind == TEditType::etString) {
        SetStringCharSet(stringCharSet_);
    } else {
        allowedChars_ = CharSet::forEditType(kind, decimalSeparator_);
        // Needs the new character set. Replacing an invalid text here also keeps Reformat from
        // reading, say, "12.50" as hex, which would raise.
        if (TextInvalid())
            SetText("0");
        Reformat();
    }
    ApplyAlignment(noFocusAlignment_);
}

void FieldValue::SetStringCharSet(TStringCharSet set)
{
    stringCharSet_ = set;
    if (editType_ == TEditType::etString)
        allowedChars_ = CharSet::forStringCharSet(set);
}

void FieldValue::SetNoFocusAlignment(TAlignment alignment)
{
    if (alignment == noFocusAlignment_)
        return;
    noFocusAlignment_ = alignment;
    ApplyAlignment(alignment);
}

void FieldValue::SetColor(ColorIndex index, TColor color)
{
    colors_[index] = color;
    host_.paintNow();
}

// Focus takes precedence over error: a field in error shows its error colour only while unfocused.
TColor FieldValue::ColorForState(bool focused) const
{
    if (focused)
        return FocusColor();
    return InError ? ErrorColor() : NoFocusColor();
}

} // namespace brindale
