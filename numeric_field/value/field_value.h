// The numeric field's value logic: its settings, its state, and every conversion between its
// text and its value. It knows nothing of windows: a TextHost holds the text and shows it.
//
// The text is the only value. Writing a different text runs the text-change step at once,
// before the write returns; once the field is loaded and the user is not typing, that step
// rewrites the text in canonical form, which may run the step once more:
//
//   FieldValue f(host);              // kind etInteger, nothing allowed yet
//   f.SetDecimals(2);
//   f.SetEditType(TEditType::etFloat); // "abc" -> "0" -> "0.00"
//   f.Loaded();                       // from now on every change is reformatted
//   f.SetFloatValue(2.5);             // "2.50"
//   f.GetFloatValue();                // 2.5
#pragma once

#include "char_set.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brindale {

enum class TAlignment : unsigned char { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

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

using TNotifyEvent = std::function<void()>;

// What the value logic needs from the control that shows the text.
class TextHost {
public:
    virtual ~TextHost() = default;
    virtual const std::string& fieldText() const = 0;
    // Stores and shows a text; the caller has checked that it differs and runs the
    // text-change step itself.
    virtual void replaceFieldText(const std::string& text) = 0;
    // 0 means no limit.
    virtual int fieldMaxLength() const = 0;
    // Paints now, choosing the colour for the field's state.
    virtual void paintNow() = 0;
    virtual void showAlignment(TAlignment alignment) = 0;
};

class FieldValue {
public:
    explicit FieldValue(TextHost& host, char decimalSeparator = '.');
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;

    // --- the text ---------------------------------------------------------------------
    const std::string& Text() const { return host_.fieldText(); }
    // A different text replaces the current one and runs the text-change step.
    void SetText(const std::string& text);
    // The text-change step: OnChange, then the canonical rewrite once loaded and not typing.
    // Hosts call it for every edit the user makes.
    void TextChanged();

    // --- values -----------------------------------------------------------------------
    int32_t GetIntValue();
    void SetIntValue(int32_t value);
    double GetFloatValue();
    void SetFloatValue(double value);
    bool TextInvalid();
    bool CheckValue();
    void Reformat();

    // The end-of-loading step: canonical rewrite, unfocused alignment, then loaded.
    void Loaded();
    void ApplyAlignment(TAlignment alignment);

    // --- settings ---------------------------------------------------------------------
    TEditType EditType() const { return editType_; }
    void SetEditType(TEditType kind);
    TStringCharSet StringCharSet() const { return stringCharSet_; }
    void SetStringCharSet(TStringCharSet set);

    bool AutoFocus = true;
    bool NextDialogOnEnter = true;
    bool DialogOnCursorKeys = true;
    int32_t NextPriorStep = 1;
    uint8_t Precision = 15;
    uint8_t Decimals = 2;
    int32_t FocusWidthInc = 0;
    double Min = 0;
    double Max = 2147483647;
    TAlignment FocusAlignment = TAlignment::taLeftJustify;
    bool LimitCheck = false;

    TAlignment NoFocusAlignment() const { return noFocusAlignment_; }
    void SetNoFocusAlignment(TAlignment alignment);

    enum ColorIndex { FocusColorIndex = 0, NoFocusColorIndex = 1, ErrorColorIndex = 2 };
    // Stores the colour and repaints, also when it is unchanged.
    void SetColor(ColorIndex index, TColor color);
    TColor FocusColor() const { return colors_[FocusColorIndex]; }
    TColor NoFocusColor() const { return colors_[NoFocusColorIndex]; }
    TColor ErrorColor() const { return colors_[ErrorColorIndex]; }

    TNotifyEvent OnChange;
    TNotifyEvent OnInvalidValue;
    TNotifyEvent OnLimitMin;
    TNotifyEvent OnLimitMax;

    // The colour the field shows: focused, in error, or idle.
    TColor ColorForState(bool focused) const;

    // --- state ------------------------------------------------------------------------
    TAlignment CurrentAlignment() const { return currentAlignment_; }
    const CharSet& AllowedChars() const { return allowedChars_; }
    bool InError = false;
    bool Typing = false;
    bool IsLoaded() const { return isLoaded_; }

    char DecimalSeparator() const { return decimalSeparator_; }
    // The locale's separator; it reaches the float character set at the next SetEditType.
    void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }

private:
    std::string fixedText(double value) const;

    TextHost& host_;
    char decimalSeparator_;
    TEditType editType_ = TEditType::etInteger;
    TStringCharSet stringCharSet_ = TStringCharSet::scFull;
    TAlignment noFocusAlignment_ = TAlignment::taRightJustify;
    TAlignment currentAlignment_ = TAlignment::taLeftJustify;
    TColor colors_[3] = {clWhite, clSilver, clRed};
    CharSet allowedChars_;
    bool isLoaded_ = false;
};

} // namespace brindale
