// Any bytes as a state file: decoded, restored into fields as the sheet does, saved again.
// Captions must survive a second trip unchanged, and nothing may fail but the fields' own
// errors.
#include "../value/plain_host.h"
#include "errors.h"
#include "state_codec.h"

#include <cstdlib>
#include <memory>

using namespace brindale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedState state = decodeState(bytes, 51);
    if (state.values.size() > 51)
        std::abort();

    std::vector<std::unique_ptr<test::LoadedField>> fields;
    for (int i = 0; i < 51; ++i)
        fields.push_back(std::make_unique<test::LoadedField>(TEditType::etFloat, i % 3));
    std::vector<double> saved;
    for (size_t k = 0; k < state.values.size(); ++k) {
        try {
            fields[k]->field.SetFloatValue(state.values[k]);
        } catch (const InvalidOpError&) {
            break; // a signalling NaN: the restore stops there with the error, as on the sheet
        } catch (const OverflowError&) {
            break; // the largest doubles show as 1.79769313486232E308, which reads as too large
        } catch (const ConvertError&) {
            break;
        }
    }
    for (auto& f : fields) {
        try {
            saved.push_back(f->field.GetFloatValue());
        } catch (const OverflowError&) {
            return 0; // the save stops before the file is touched, as on the sheet
        } catch (const ConvertError&) {
            return 0;
        }
    }

    const auto image = encodeState(saved, state.captions);
    const DecodedState back =
        decodeState(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), 51);
    if (back.captions != state.captions || back.values.size() != 51)
        std::abort();
    return 0;
}
