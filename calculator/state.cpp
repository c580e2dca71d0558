// Keeping the sheet from one run to the next: the values of the fields that are not
// read-only and the captions of all labels, read when the window is shown and written when
// it closes.
#include "Form1.h"

#include "state_codec.h"
#include "state_file.h"

#include <stdexcept>

namespace brindale {

namespace {

std::vector<TCrossEdit*> savedFields(const TForm1& form)
{
    std::vector<TCrossEdit*> saved;
    for (TCrossEdit* f : form.fields())
        if (!f->isReadOnly())
            saved.push_back(f);
    return saved;
}

} // namespace

void TForm1::FormShow()
{
    StateFileName = QString::fromStdString(stateFilePath(tempDirectory()));
    const auto bytes = readStateFile(StateFileName.toStdString());
    if (!bytes)
        return;

    const std::vector<TCrossEdit*> saved = savedFields(*this);
    const DecodedState state = decodeState(*bytes, saved.size());
    // One at a time, in file order: each changed input recalculates with the values so far.
    for (size_t k = 0; k < state.values.size(); ++k)
        saved[k]->SetFloatValue(state.values[k]);

    const std::vector<TLabel*> all = labels();
    for (size_t k = 0; k < all.size(); ++k) {
        if (k >= state.captions.size())
            throw std::runtime_error("List index out of bounds (" + std::to_string(k) + ")");
        all[k]->setCaption(QString::fromStdString(state.captions[k]));
    }
}

void TForm1::FormClose()
{
    if (StateFileName.isEmpty())
        return;
    std::vector<double> values;
    for (TCrossEdit* f : savedFields(*this))
        values.push_back(f->GetFloatValue());
    std::vector<std::string> captions;
    for (TLabel* l : labels())
        captions.push_back(l->caption().toStdString());
    writeStateFile(StateFileName.toStdString(), encodeState(values, captions));
}

} // namespace brindale
