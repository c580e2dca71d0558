// A text holder standing in for the edit control, so the value logic runs without a window.
#pragma once

#include "numeric_field/value/field_value.h"

#include <string>
#include <vector>

namespace brindale::test {

class PlainHost : public TextHost {
public:
    std::string value;
    int maxLen = 0;
    int paints = 0;
    std::vector<TAlignment> alignments;

    const std::string& fieldText() const override { return value; }
    void replaceFieldText(const std::string& t) override { value = t; }
    int fieldMaxLength() const override { return maxLen; }
    void paintNow() override { ++paints; }
    void showAlignment(TAlignment a) override { alignments.push_back(a); }
};

// A field as a layout leaves it: text and decimals first, then the kind, then loaded.
struct LoadedField {
    PlainHost host;
    FieldValue field{host};
    std::vector<std::string> changes; // the text each OnChange saw

    explicit LoadedField(TEditType kind = TEditType::etFloat, int decimals = 2,
                         const std::string& text = "0", char separator = '.', int maxLength = 0)
    {
        host.value = text;
        host.maxLen = maxLength;
        field.SetDecimalSeparator(separator);
        field.Decimals = static_cast<uint8_t>(decimals);
        field.SetEditType(kind);
        field.Loaded();
        field.OnChange = [this] { changes.push_back(host.value); };
    }
};

} // namespace brindale::test
