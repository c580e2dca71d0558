// Any bytes as a state file: decoded, restored into fields as the sheet does, saved and
// decoded again. The second decode must give back every saved value bit for bit and every
// caption unchanged, and a sheet restored from the saved file must save the same values. The
// same bytes, cut at 0x1F, are also 53 captions of the fuzzer's choosing (line breaks, NUL,
// broken UTF-8): the encoder must keep each to one line, so that 53 come back.
#include "calculator/state/state_codec.h"
#include "base/errors.h"
#include "tests/value/plain_host.h"
#include "base/bit_cast.h"

#include <cstdlib>
#include <memory>
#include <optional>

using namespace brindale;

namespace {

constexpr size_t kValues = 51;
constexpr size_t kCaptions = 53;

DecodedState decode(const std::vector<uint8_t>& image)
{
    return decodeState(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), kValues);
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (bitCast<uint64_t>(a[i]) != bitCast<uint64_t>(b[i]))
            return false;
    return true;
}

// Restores the values into fresh fields as the sheet does (stopping at the first that raises)
// and reads every field back as a save does; nothing when the save would stop.
std::optional<std::vector<double>> restoreAndSave(const std::vector<double>& values)
{
    std::vector<std::unique_ptr<test::LoadedField>> fields;
    for (size_t i = 0; i < kValues; ++i)
        fields.push_back(std::make_unique<test::LoadedField>(TEditType::etFloat, static_cast<int>(i % 3)));
    for (size_t k = 0; k < values.size(); ++k) {
        try {
            fields[k]->field.SetFloatValue(values[k]);
        } catch (const InvalidOpError&) {
            break; // a signalling NaN: the restore stops there with the error, as on the sheet
        } catch (const OverflowError&) {
            break; // the largest doubles show as 1.79769313486232E308, which reads as too large
        } catch (const ConvertError&) {
            break;
        }
    }
    std::vector<double> saved;
    for (auto& f : fields) {
        try {
            saved.push_back(f->field.GetFloatValue());
        } catch (const OverflowError&) {
            return std::nullopt; // the save stops before the file is touched, as on the sheet
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    return saved;
}

void checkWholeFile(std::string_view bytes)
{
    const DecodedState state = decodeState(bytes, kValues);
    if (state.values.size() > kValues)
        std::abort();
    const auto saved = restoreAndSave(state.values);
    if (!saved)
        return;
    const DecodedState back = decode(encodeState(*saved, state.captions));
    if (!sameBits(back.values, *saved) || back.captions != state.captions)
        std::abort();
    // What was saved loads into the same sheet.
    const auto again = restoreAndSave(back.values);
    if (!again || !sameBits(*again, *saved))
        std::abort();
}

void checkArbitraryCaptions(std::string_view bytes)
{
    std::vector<std::string> captions;
    for (size_t start = 0; captions.size() < kCaptions;) {
        const size_t cut = bytes.find('\x1F', start);
        captions.emplace_back(bytes.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos)
            break;
        start = cut + 1;
    }
    captions.resize(kCaptions);
    const DecodedState back = decode(encodeState(std::vector<double>(kValues, 0.0), captions));
    if (back.values.size() != kValues || back.captions.size() != kCaptions)
        std::abort();
    for (size_t i = 0; i < kCaptions; ++i)
        if (back.captions[i] != captionToUtf8(oneLineCaption(captions[i])))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkWholeFile(bytes);
    checkArbitraryCaptions(bytes);
    return 0;
}
