// Copies of the sheet that the user holds. Where the sheet is kept out of the user's reach (in a
// browser, the page's storage, for one site in one browser, which the browser may clear), the
// page offers to save the sheet to a file and to open such a file in place of the sheet. The
// file is the state file's bytes, as the desktop writes `tempfeed.tmp`; a file opened is read as
// the state file is, and what a start would say of it is said of it. Where the state file is a
// file of the user's (the desktops) nothing is offered, and none of these ever runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brindale {

struct SheetCopies {
    // The state file's bytes of the sheet as it stands, the sheet kept first.
    std::function<std::vector<uint8_t>()> image;
    // Throws what a start would raise with these bytes as the state file; changes nothing.
    std::function<void(std::string_view bytes)> check;
    // Puts the sheet in these bytes in place of the sheet on screen, or throws as check does.
    std::function<void(std::string_view bytes)> open;
    // Told every error of the above, and the file's own: it cannot be read, or it is larger
    // than a state file can be.
    std::function<void(const std::string& message)> failed;
};

void offerCopies(SheetCopies copies);

} // namespace brindale
