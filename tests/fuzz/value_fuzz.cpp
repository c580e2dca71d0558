// Any text, with any settings, through every reading, check and rewrite of a field. The only
// acceptable outcomes are a result or one of the field's own errors.
#include "base/errors.h"
#include "numeric_field/value/fixed_point.h"
#include "numeric_field/value/float_reading.h"
#include "numeric_field/value/key_steps.h"
#include "tests/value/plain_host.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>

namespace {

using namespace brindale;

struct NoWindow : KeyHost {
    int selectionLength() const override { return 0; }
    int selectionStart() const override { return 0; }
    void requestFocusMove(bool) override {}
};

template <class F> void allowingFieldErrors(F&& f)
{
    try {
        f();
    } catch (const ConvertError&) {
    } catch (const OverflowError&) {
    } catch (const InvalidOpError&) {
    }
}

// The bits a reading gives, or which error it raises.
template <class F> std::pair<uint64_t, int> outcome(F&& read)
{
    try {
        double v = read();
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return {bits, 0};
    } catch (const ConvertError&) {
        return {0, 1};
    } catch (const OverflowError&) {
        return {0, 2};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16 || size > 600)
        return 0;
    const auto kind = static_cast<TEditType>(data[0] % 5);
    const char separator = data[7] & 1 ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 16), size - 16);
    double someValue;
    std::memcpy(&someValue, data + 8, sizeof someValue);

    test::PlainHost host;
    host.maxLen = data[3] % 4 == 0 ? 0 : data[3] % 48;
    host.value = text;
    FieldValue field(host, separator);
    field.Decimals = data[1];
    field.Precision = data[2];
    field.SetStringCharSet(static_cast<TStringCharSet>(data[4] % 5));
    field.LimitCheck = data[5] & 1;
    field.Min = static_cast<int8_t>(data[5]);
    field.Max = static_cast<int8_t>(data[6]) * 100.0;
    field.NextPriorStep = static_cast<int8_t>(data[6]);
    allowingFieldErrors([&] { field.SetEditType(kind); });
    allowingFieldErrors([&] { field.Loaded(); });

    const auto again = [&](auto&& op) {
        host.value = text;
        allowingFieldErrors(op);
    };
    again([&] { field.TextInvalid(); });
    again([&] { field.GetIntValue(); });
    again([&] { field.GetFloatValue(); });
    again([&] { field.CheckValue(); });
    again([&] { field.SetFloatValue(someValue); });
    again([&] {
        field.Reformat();
        // A rewrite that went through is canonical: a second one changes nothing.
        const std::string once = host.value;
        field.Reformat();
        if (host.value != once) {
            std::fprintf(stderr, "rewrite of '%s' is not stable: '%s' then '%s'\n", text.c_str(), once.c_str(),
                         host.value.c_str());
            std::abort();
        }
    });

    // The fast conversions must agree with the standard library's, digit for digit and bit
    // for bit.
    if (fixedPointText(someValue, data[2], data[1], separator) !=
        fixedPointTextByLibrary(someValue, data[2], data[1], separator)) {
        std::fprintf(stderr, "fixed-point text of %a differs from the library's\n", someValue);
        std::abort();
    }
    if (outcome([&] { return readFloat(text, separator); }) != outcome([&] { return readFloatByLibrary(text, separator); })) {
        std::fprintf(stderr, "reading of '%s' differs from the library's\n", text.c_str());
        std::abort();
    }
    // A plain number raises as readFloat does (400 digits overflow); any other text gives nothing.
    bool plain = true;
    const auto plainOutcome = outcome([&] {
        const std::optional<double> value = readPlainFloat(text, separator);
        plain = value.has_value();
        return value.value_or(0);
    });
    if (plain && plainOutcome != outcome([&] { return readFloat(text, separator); })) {
        std::fprintf(stderr, "plain reading of '%s' differs\n", text.c_str());
        std::abort();
    }

    host.value = text.substr(0, 8);
    NoWindow window;
    for (size_t i = 16; i < size && i < 48; ++i) {
        allowingFieldErrors([&] { keyPressStep(field, window, data[i], nullptr); });
        uint16_t key = data[i] & 1 ? vk::Prior : vk::Next;
        allowingFieldErrors([&] { keyDownStep(field, window, key, nullptr); });
    }
    return 0;
}
