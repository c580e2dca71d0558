// A text the page hands over into the program's buffer: a page call of the form
// (buffer, size) that writes at most `size` bytes with the terminating zero and returns the
// text's whole length in bytes. Read whole, however long.
#pragma once

#include <string>

namespace toolkit::web {

template <class Call> std::string textFromPage(Call call)
{
    std::string text(256, '\0');
    const int length = call(text.data(), static_cast<int>(text.size()));
    if (length >= static_cast<int>(text.size())) {
        text.assign(static_cast<size_t>(length) + 1, '\0');
        call(text.data(), static_cast<int>(text.size()));
    }
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

} // namespace toolkit::web
