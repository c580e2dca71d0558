// The numeric field's value logic: its settings, its state, and every conversion between its
// text and its value. It knows nothing of windows: a TextHost holds the text and shows it.
//
// The text is the only value. Writing a different text runs the text-change step at once,
// before the write returns: OnChange first, then, once the field is loaded and the user is not
// typing, the rewrite in canonical form, which may change the text and run the step once more.
// Reading can write too: reading a float trims blanks off the text and writes the rest back,
// and on the sheet that change runs a whole recalculation inside the read.
//
// Every indented example below is run by tests/value/field_value_manual_test.cpp, which fails
// for an example it does not know as well as for one it finds false. Unless an example says
// otherwise, f is a loaded float field with 2 decimals and "." as separator; "a" -> "b" shows
// the text before and after the call, and `changes` the texts that OnChange saw, in order.
//
// A field's life, as a layout creates it:
//   FieldValue f(host);                  // host holds "abc"; kind etInteger, nothing allowed
//   f.Decimals = 2;
//   f.SetEditType(TEditType::etFloat);   // "abc" -> "0" -> "0.00"
//   f.Loaded();                          // from now on every change is rewritten
//   f.SetFloatValue(2.5);                // "2.50"
//   f.GetFloatValue();                   // 2.5
#pragma once

#include "numeric_field/value/char_set.h"
#include "base/colors.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace brindale {

enum class TAlignment : unsigned char { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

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
    // Kind etInteger with no character allowed, not loaded; the host's text is left as it is.
    explicit FieldValue(TextHost& host, char decimalSeparator = '.');
    // A stand-in for `like` over another host: every setting and state of it (its characters,
    // separator, kind, loading and typing), none of its events. What is done to the stand-in
    // shows what the same would do to `like`, which nothing here touches. The host holds the
    // text; the stand-in's host should start with the text of `like`.
    FieldValue(TextHost& host, const FieldValue& like);
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;

    // --- the text ---------------------------------------------------------------------
    const std::string& Text() const { return host_.fieldText(); }

    // An equal text does nothing; a different one is stored and runs the text-change step.
    //   "0.00"  SetText("12")    -> "12.00"   changes "12", "12.00"
    //   "0.00"  SetText("0.00")  -> "0.00"    no change
    //   while typing: "0.00"  SetText("7")  -> "7"   changes "7"
    void SetText(const std::string& text);

    // The text-change step: OnChange, then the canonical rewrite once loaded and not typing.
    // Hosts call it for every edit the user makes; OnChange may change the text itself.
    //   the host now holds "5":  TextChanged()  -> "5.00"   changes "5", "5.00"
    //   while typing, the host now holds "5":  TextChanged()  -> "5"   changes "5"
    void TextChanged();

    // --- values -----------------------------------------------------------------------
    // Reads the text as it stands, without trimming or writing: the leading digits of an
    // integer or float text, the whole of a hex text, up to 255 characters of a binary text.
    // An empty text and a string field give 0. A hex text that is no number raises.
    //   "12.75"  GetIntValue() == 12          "abc" in an etInteger field  GetIntValue() == 0
    //   "00FF" in an etHex field  GetIntValue() == 255
    //   "12G" in an etHex field  GetIntValue() throws "'$12G' is not a valid integer value"
    int32_t GetIntValue();

    // Writes the value in the kind's form: a float with Decimals, decimal digits, or binary
    // and hex digits as wide as MaxLength (8 and 4 when it is 0). A hex value wider than that
    // is written whole, then cut to its last digits: two changes. A string field is left alone.
    //   "0.00"  SetIntValue(3)  -> "3.00"
    //   etBinary: "00000000"  SetIntValue(5)  -> "00000101"
    //   etHex, MaxLength 4: "0000"  SetIntValue(74565)  -> "2345"   changes "12345", "2345"
    void SetIntValue(int32_t value);

    // Non-float kinds read 0. Otherwise TextInvalid() runs first: it trims and writes the
    // trimmed text back, a change that runs the text-change step (on the sheet, a whole
    // recalculation) before the value is read. An invalid text reads 0; a text of allowed
    // characters that is no number raises ConvertError, one beyond a double OverflowError.
    //   " 12 "  GetFloatValue() == 12   -> "12.00"   changes "12", "12.00"
    //   "1-2"  GetFloatValue() == 0     -> "1-2"     no change
    //   "E"  GetFloatValue()  throws "'E' is not a valid floating point value"
    //   "1E400"  GetFloatValue()  throws "Floating point overflow"
    double GetFloatValue();

    // A float field writes the fixed-point text with Precision and Decimals (fixed_point.h);
    // other kinds round halves to the even integer and write that. A signalling NaN raises.
    //   "0.00"  SetFloatValue(2.675)  -> "2.67"   (the double lies just below 2.675)
    //   etInteger: "0"  SetFloatValue(2.5)  -> "2"
    //   SetFloatValue(signalling NaN)  throws "Invalid floating point operation"
    // Taken by reference: in the browser build a double handed by value to a call that may throw
    // passes through JavaScript, which makes a signalling NaN quiet before it could be seen.
    void SetFloatValue(const double& value);

    // Trims blanks (codes up to 32) off both ends and writes the rest back when that differs,
    // a change; then the text is invalid when it is empty, holds a character outside
    // AllowedChars, or, in integer and float fields, has a minus sign anywhere but first or
    // alone. A string field is never invalid and is not trimmed.
    //   "\t7 "  TextInvalid() == false   -> "7"   changes "7", "7.00"
    //   "-"  TextInvalid() == true        "5-"  TextInvalid() == true
    //   "1 2"  TextInvalid() == true      "e"  TextInvalid() == true (only E is allowed)
    bool TextInvalid();

    // Whether the text is in error: invalid (OnInvalidValue), or with LimitCheck set, below
    // Min (OnLimitMin) or above Max (OnLimitMax). One event at most; a string field is never
    // in error. Reading the value can raise, as GetFloatValue does.
    //   LimitCheck, Min 0, Max 100: "100.5"  CheckValue() == true, OnLimitMax
    //   "abc"  CheckValue() == true, OnInvalidValue          "100.5"  CheckValue() == false
    bool CheckValue();

    // Sets InError from CheckValue(), rewrites the text in canonical form for the kind (a
    // string field is cut to MaxLength characters), then repaints. An error ends it before
    // the repaint. A rewrite that changes the text runs Reformat again inside it, and the
    // inner check has the last word on InError.
    //   "2.5"  Reformat()  -> "2.50"          etHex: "ff"  Reformat()  -> "00FF"
    //   "-"  Reformat()  -> "0.00", not InError: the check of "0.00" came last
    //   LimitCheck, Min 0: "-5"  Reformat()  -> "-5.00", InError, OnLimitMin twice
    void Reformat();

    // The end-of-loading step: canonical rewrite, unfocused alignment, then loaded; before it
    // no change is rewritten.
    //   unloaded: "2.50"  SetText("3")  -> "3"
    //   unloaded: "4.5"  Loaded()  -> "4.50", IsLoaded()
    void Loaded();

    // Shows the alignment unless it is already the current one.
    //   ApplyAlignment(taLeftJustify)  shows left; again: nothing shown
    void ApplyAlignment(TAlignment alignment);

    // --- settings ---------------------------------------------------------------------
    TEditType EditType() const { return editType_; }
    // Takes the kind's characters (with the separator of now), puts "0" in place of an invalid
    // text, rewrites the text for the kind and applies the unfocused alignment. A string
    // field takes the characters of StringCharSet and keeps its text.
    //   etInteger: "12"  SetEditType(etFloat)  -> "12.00"
    //   "12.50"  SetEditType(etInteger)  -> "0"   ("." is no integer character)
    //   "12.50"  SetEditType(etHex)  -> "0000"   changes "0", "0000"
    void SetEditType(TEditType kind);
    TStringCharSet StringCharSet() const { return stringCharSet_; }
    // Takes effect on AllowedChars only while the kind is etString.
    //   etString: SetStringCharSet(scDigit)  AllowedChars holds "7", not "a"
    //   SetStringCharSet(scDigit)  AllowedChars stays the float characters
    void SetStringCharSet(TStringCharSet set);

    bool AutoFocus = true;
    bool NextDialogOnEnter = true;
    bool DialogOnCursorKeys = true;
    int32_t NextPriorStep = 1;
    uint8_t Precision = 15;
    uint8_t Decimals = 2;
    int32_t FocusWidthInc = 0;
    double Min = 0;
    double Max = std::numeric_limits<int32_t>::max();
    TAlignment FocusAlignment = TAlignment::taLeftJustify;
    bool LimitCheck = false;

    TAlignment NoFocusAlignment() const { return noFocusAlignment_; }
    // A different alignment is stored and applied at once, focused or not.
    //   SetNoFocusAlignment(taCenter)  shows centred
    void SetNoFocusAlignment(TAlignment alignment);

    enum ColorIndex { FocusColorIndex = 0, NoFocusColorIndex = 1, ErrorColorIndex = 2 };
    // Stores the colour and repaints, also when it is unchanged.
    //   SetColor(NoFocusColorIndex, clSilver)  one repaint, though silver is the default
    void SetColor(ColorIndex index, TColor color);
    TColor FocusColor() const { return colors_[FocusColorIndex]; }
    TColor NoFocusColor() const { return colors_[NoFocusColorIndex]; }
    TColor ErrorColor() const { return colors_[ErrorColorIndex]; }

    TNotifyEvent OnChange;
    TNotifyEvent OnInvalidValue;
    TNotifyEvent OnLimitMin;
    TNotifyEvent OnLimitMax;

    // The colour the field shows: focused, in error, or idle.
    //   InError: ColorForState(true) == clWhite   ColorForState(false) == clRed
    TColor ColorForState(bool focused) const;

    // --- state ------------------------------------------------------------------------
    TAlignment CurrentAlignment() const { return currentAlignment_; }
    const CharSet& AllowedChars() const { return allowedChars_; }
    bool InError = false;
    bool Typing = false;
    bool IsLoaded() const { return isLoaded_; }

    char DecimalSeparator() const { return decimalSeparator_; }
    // The locale's separator. Texts are written and read with it at once, but the float
    // characters take it only at the next SetEditType: until then a text holding it is invalid.
    //   SetDecimalSeparator(','), SetEditType(etFloat), SetFloatValue(2.5)  -> "2,50"
    //   SetDecimalSeparator(','), SetFloatValue(2.5)  -> "2,50" -> "0,00"   ("," not yet allowed)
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
