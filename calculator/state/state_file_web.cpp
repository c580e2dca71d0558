// The state file in the browser: a record of the page's persistent storage, kept by the page's
// script (calculator/web/sheet_storage.js, reached as Module.brindaleSheet). The script has
// read the record before the program starts; it writes in the background what it is handed,
// each write after the last, and calls back here when a write fails.
#include "calculator/state/state_file.h"
#include "calculator/state/state_file_errors.h"

#include <emscripten.h>

#include <utility>

namespace brindale {

namespace {

using namespace state_file_errors;

// The bytes last handed to the storage: the sheet is kept whenever the page is hidden and
// soon after each change, and a sheet that has not changed since needs no write.
std::vector<uint8_t> handedOver;

std::function<void(const std::string&)> lateFailure;

// What was found at start: -2 the storage could not be read, -1 no record, else its size.
EM_JS(int, storedSheetSize, (), {
    const sheet = Module.brindaleSheet;
    if (!sheet || sheet.readFailed)
        return -2;
    return sheet.stored ? sheet.stored.length : -1;
});

EM_JS(void, copyStoredSheet, (uint8_t* out), { HEAPU8.set(Module.brindaleSheet.stored, out); });

EM_JS(void, setAsideStoredSheet, (), { Module.brindaleSheet.setAside(); });

// The storage keeps its own copy: the bytes here may change before the write begins.
EM_JS(void, storeSheet, (const uint8_t* bytes, size_t size), {
    Module.brindaleSheet.store(HEAPU8.slice(bytes, bytes + size));
});

} // namespace

// The storage's call when a write has failed: 0 when the record could not be made at all (no
// storage for the page, or none left), 1 when the write began and did not finish.
extern "C" EMSCRIPTEN_KEEPALIVE void brindale_sheet_not_stored(int begun)
{
    // Whatever the storage holds now, the next save writes the sheet again.
    handedOver.clear();
    if (lateFailure)
        lateFailure(begun ? messages::kStreamWriteError : messages::cannotCreateFile(kStateFileName));
}

StateLocation stateLocation() { return {std::string(), false, {}}; }

// The record's name alone: the page's storage has no folders.
std::string stateFilePath(const std::string&) { return kStateFileName; }

void makeStateFolder(const std::string&) {}

std::optional<std::string> readStateFile(const std::string& path)
{
    const int size = storedSheetSize();
    if (size == -2)
        throw cannotOpen(path);
    if (size < 0)
        return std::nullopt;
    if (static_cast<size_t>(size) > kMaxStateFileSize)
        throw readError();
    std::string bytes(static_cast<size_t>(size), '\0');
    copyStoredSheet(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

std::optional<std::string> readStateFile(const std::string& path, const std::vector<std::string>&)
{
    return readStateFile(path);
}

void setAsideUnreadable(const std::string&)
{
    setAsideStoredSheet();
    handedOver.clear();
}

void writeStateFile(const std::string&, const std::vector<uint8_t>& image)
{
    if (image == handedOver)
        return;
    storeSheet(image.data(), image.size());
    handedOver = image;
}

void onLateWriteFailure(std::function<void(const std::string&)> failed) { lateFailure = std::move(failed); }

} // namespace brindale
