// Copies of the sheet in the browser: the page's buttons below the sheet (calculator/web/
// sheet_copy.js, reached as Module.brindaleCopies) save the sheet as a file the browser downloads,
// and open a file the user chooses or drops on the page. The page reads the file; it is checked
// here as the state file is read (state_file.cpp), then handed to the sheet.
#include "calculator/state/sheet_copies.h"
#include "calculator/state/state_file.h"
#include "calculator/state/state_file_errors.h"

#include <emscripten.h>

#include <exception>
#include <utility>

namespace brindale {

namespace {

using namespace state_file_errors;

SheetCopies copies;

EM_JS_DEPS(brindale_copies, "$lengthBytesUTF8,$stringToUTF8");

EM_JS(void, showCopies, (double largest), {
    if (Module.brindaleCopies)
        Module.brindaleCopies.offer(largest);
});

// The page keeps its own copy of the bytes: the heap may move before the file is made.
EM_JS(void, handOverCopy, (const uint8_t* bytes, size_t size), {
    Module.brindaleCopies.saved(HEAPU8.slice(bytes, bytes + size));
});

// The file the user chose, as the page read it: -1 when it could not be read, else its size,
// which the page keeps to one byte more than a sheet can be.
EM_JS(int, chosenSize, (), {
    const chosen = Module.brindaleCopies.chosen;
    return chosen && chosen.bytes ? chosen.bytes.length : -1;
});

EM_JS(void, copyChosen, (uint8_t* out), { HEAPU8.set(Module.brindaleCopies.chosen.bytes, out); });

EM_JS(int, chosenNameSize, (), { return lengthBytesUTF8(Module.brindaleCopies.chosen.name); });

EM_JS(void, copyChosenName, (char* out, int size), { stringToUTF8(Module.brindaleCopies.chosen.name, out, size); });

// The chosen file, checked as readStateFile checks the state file; the browser gives its name
// alone, never where it is.
std::string chosenCopy()
{
    const int size = chosenSize();
    if (size < 0) {
        std::string name(static_cast<size_t>(chosenNameSize()) + 1, '\0');
        copyChosenName(name.data(), static_cast<int>(name.size()));
        name.pop_back();
        throw cannotOpen(name);
    }
    if (static_cast<size_t>(size) > kMaxStateFileSize)
        throw readError();
    std::string bytes(static_cast<size_t>(size), '\0');
    copyChosen(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// What the page asks for is done here, and an error told to `failed`: none may reach the page's
// script. 1 when it was done, 0 when it failed.
int answer(const std::function<void()>& request)
{
    std::string message;
    try {
        request();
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
extern "C" EMSCRIPTEN_KEEPALIVE int brindale_save_copy()
{
    return answer([] {
        const std::vector<uint8_t> image = copies.image();
        handOverCopy(image.data(), image.size());
    });
}

// "Open a copy", before the user is asked to confirm: 1 when the chosen file can be opened.
extern "C" EMSCRIPTEN_KEEPALIVE int brindale_check_copy()
{
    return answer([] { copies.check(chosenCopy()); });
}

// "Open a copy", confirmed: the chosen file in place of the sheet.
extern "C" EMSCRIPTEN_KEEPALIVE int brindale_open_copy()
{
    return answer([] { copies.open(chosenCopy()); });
}

void offerCopies(SheetCopies offered)
{
    copies = std::move(offered);
    showCopies(static_cast<double>(kMaxStateFileSize));
}

} // namespace brindale
