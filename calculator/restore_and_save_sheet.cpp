// Keeping the sheet from one run to the next: the values of the fields that are not
// read-only and the captions of all labels, read when the window is shown and written when
// it closes (and, in a browser, along the way).
#include "calculator/Form1.h"

#include "calculator/state/state_codec.h"
#include "calculator/state/state_file.h"
#include "base/messages.h"

#include <stdexcept>

namespace brindale {

std::vector<TCrossEdit*> TForm1::savedFields() const
{
    std::vector<TCrossEdit*> saved;
    for (TCrossEdit* f : fields())
        if (!f->readOnly())
            saved.push_back(f);
    return saved;
}

void TForm1::FormShow()
{
    const StateLocation location = stateLocation();
    StateFileName = stateFilePath(location.directory);
    ownStateFolder_ = location.ownFolder ? location.directory : std::string();
    // Until a load has run to its end, the file may hold what the window never got to show.
    loadFailed_ = true;
    const auto bytes = readStateFile(StateFileName, location.formerFiles);
    if (!bytes) {
        loadFailed_ = false;
        return;
    }

    applyState(decodeState(*bytes, savedFields().size()));
    loadFailed_ = false;
}

void TForm1::applyState(const DecodedState& state)
{
    const std::vector<TCrossEdit*> saved = savedFields();
    // One at a time, in file order: each changed input recalculates with the values so far.
    for (size_t k = 0; k < state.values.size(); ++k)
        saved[k]->SetFloatValue(state.values[k]);

    const std::vector<TLabel*> all = labels();
    for (size_t k = 0; k < all.size(); ++k) {
        if (k >= state.captions.size())
            throw std::runtime_error(messages::listIndexOutOfBounds(static_cast<int>(k)));
        all[k]->setCaption(state.captions[k]);
    }
}

std::vector<uint8_t> TForm1::stateImage()
{
    std::vector<double> values;
    for (TCrossEdit* f : savedFields())
        values.push_back(f->GetFloatValue());
    std::vector<std::string> captions;
    for (TLabel* l : labels())
        captions.push_back(l->caption());
    return encodeState(values, captions);
}

void TForm1::FormClose()
{
    if (StateFileName.empty())
        return;
    const std::vector<uint8_t> image = stateImage();
    const std::string& path = StateFileName;
    if (!ownStateFolder_.empty())
        makeStateFolder(ownStateFolder_);
    // The file that failed to load stays beside the new one, in case the user wants it back.
    if (loadFailed_)
        setAsideUnreadable(path);
    writeStateFile(path, image);
    loadFailed_ = false;
}

} // namespace brindale
