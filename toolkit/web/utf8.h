// UTF-8 to and from the characters the steps take, for the texts that cross to the page.
#pragma once

#include <string>
#include <string_view>

namespace toolkit::web {

std::string utf8(char32_t character);
// A malformed sequence reads as U+FFFD, one for each byte that starts no character.
std::u32string characters(std::string_view utf8);

} // namespace toolkit::web
