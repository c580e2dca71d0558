// A copy of a sheet, opened in place of the sheet on screen (a page in a browser offers it): taken
// whole or not at all. The start loads a state file as far as it can and stops at the first
// error; a copy the user chose is first loaded that way over stand-ins of the fields, and only a
// copy that loads to its end reaches the sheet. Otherwise the user keeps the sheet as it was and
// hears why in the start's own words.
#include "calculator/Form1.h"

#include "calculator/state/state_codec.h"
#include "base/messages.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace brindale {

namespace {

// A field without its window: its text and every setting of its value logic, over a string.
class StandInField : public TextHost {
public:
    explicit StandInField(TCrossEdit& field)
        : text_(field.Text()), maxLength_(field.fieldMaxLength()), value(*this, field)
    {
    }

    const std::string& fieldText() const override { return text_; }
    void replaceFieldText(const std::string& text) override { text_ = text; }
    int fieldMaxLength() const override { return maxLength_; }
    void paintNow() override {}
    void showAlignment(TAlignment) override {}

private:
    std::string text_;
    int maxLength_;

public:
    FieldValue value;
};

} // namespace

void TForm1::checkCopy(std::string_view bytes)
{
    std::map<const FieldValue*, std::unique_ptr<StandInField>> standIns;
    for (TCrossEdit* f : fields())
        standIns.emplace(f, std::make_unique<StandInField>(*f));
    const SheetFields rehearsed =
        withOtherFields(recalculated_, [&standIns](const FieldValue* f) { return &standIns.at(f)->value; });
    // An input's change recalculates the sheet (createControls); its stand-in's, the stand-ins.
    for (TCrossEdit* f : fields())
        if (f->OnChange)
            standIns.at(f)->value.OnChange = [&rehearsed] { recalculate(rehearsed); };

    // As applyState loads it, raising what it would raise.
    const std::vector<TCrossEdit*> saved = savedFields();
    const DecodedState state = decodeState(bytes, saved.size());
    for (size_t k = 0; k < state.values.size(); ++k)
        standIns.at(saved[k])->value.SetFloatValue(state.values[k]);
    if (state.captions.size() < labels().size())
        throw std::runtime_error(messages::listIndexOutOfBounds(static_cast<int>(state.captions.size())));
    // And the recalculation that follows an opened copy.
    recalculate(rehearsed);
}

void TForm1::openCopy(std::string_view bytes)
{
    checkCopy(bytes);
    applyState(decodeState(bytes, savedFields().size()));
    // The results a copy holds were worked out where it was made; the sheet shows its own.
    a1Change();
    FormClose();
}

} // namespace brindale
