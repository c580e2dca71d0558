// Copies of the sheet in the browser: the page's buttons below the sheet (calculator/web/
// sheet_copy.js, reached as Module.brindaleCopies) save the sheet as a file the browser downloads,
// and open a file the user chooses or drops on the page. The page reads the file; it is checked
// here as the state file is read (state_file.cpp), then handed to the sheet.
#include "calculator/state/sheet_copies.h"
#include "calculator/state/state_file.h"
#include "calculator/state/state_file_errors.h"

#include "calculator/web/page_calls.h"
#include "toolkit/web/page_text.h"

#include <exception>
#include <utility>

namespace brindale {

namespace {

using namespace state_file_errors;

SheetCopies copies;

// The chosen file, checked as readStateFile checks the state file; the browser gives its name
// alone, never where it is.
std::string chosenCopy()
{
    const int size = page_chosen_copy_size();
    if (size < 0) {
        const std::string name = toolkit::web::textFromPage(page_chosen_copy_name);
        throw cannotOpen(name);
    }
    if (static_cast<size_t>(size) > kMaxStateFileSize)
        throw readError();
    std::string bytes(static_cast<size_t>(size), '\0');
    page_copy_chosen_copy(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// What the page asks for is done here, and an error told to `failed`: none may reach the page's
// script. 1 when it was done, 0 when it failed.
int answer(const std::function<void()>& request)
{
    std::string message;
    try {
        // Run through a copy of its own: WebKitGTK 2.50's JavaScriptCore let an exception
        // thrown through the caller's function escape this try, out to the page's script.
        const std::function<void()> run = request;
        run();
        return 1;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = messages::kUnexpectedError;
    }
    if (copies.failed)
        copies.failed(message);
    return 0;
}

} // namespace

// "Save a copy": the sheet is kept, and its bytes handed to the page for a file to download.
extern "C" int brindale_save_copy()
{
    return answer([] {
        const std::vector<uint8_t> image = copies.image();
        page_hand_over_copy(image.data(), static_cast<int>(image.size()));
    });
}

// "Open a copy", before the user is asked to confirm: 1 when the chosen file can be opened.
extern "C" int brindale_check_copy()
{
    return answer([] { copies.check(chosenCopy()); });
}

// "Open a copy", confirmed: the chosen file in place of the sheet.
extern "C" int brindale_open_copy()
{
    return answer([] { copies.open(chosenCopy()); });
}

void offerCopies(SheetCopies offered)
{
    copies = std::move(offered);
    page_show_copies(static_cast<double>(kMaxStateFileSize));
}

} // namespace brindale
