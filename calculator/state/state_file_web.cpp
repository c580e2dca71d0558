// The state file in the browser: a record of the page's persistent storage, kept by the page's
// script (calculator/web/sheet_storage.js, reached as Module.brindaleSheet). The script has
// read the record before the program starts; it writes in the background what it is handed,
// each write after the last, and calls back here when a write fails.
#include "calculator/state/state_file.h"
#include "calculator/state/state_file_errors.h"

#include "calculator/web/page_calls.h"

#include <optional>
#include <utility>

namespace brindale {

namespace {

using namespace state_file_errors;

// The bytes last handed to the storage: the sheet is kept whenever the page is hidden and
// soon after each change, and a sheet that has not changed since needs no write.
std::vector<uint8_t> handedOver;

std::function<void(const std::string&)> lateFailure;

// The note last handed to the page; none yet at start, when the page holds the last visit's.
std::optional<std::string> notedUnread;

} // namespace

// The storage's call when a write has failed: 0 when the record could not be made at all (no
// storage for the page, or none left), 1 when the write began and did not finish.
extern "C" void brindale_sheet_not_stored(int begun)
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
    const int size = page_stored_sheet_size();
    if (size == -2)
        throw cannotOpen(path);
    if (size < 0)
        return std::nullopt;
    if (static_cast<size_t>(size) > kMaxStateFileSize)
        throw readError();
    std::string bytes(static_cast<size_t>(size), '\0');
    page_copy_stored_sheet(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

std::optional<std::string> readStateFile(const std::string& path, const std::vector<std::string>&)
{
    return readStateFile(path);
}

void setAsideUnreadable(const std::string&)
{
    page_set_aside_stored_sheet();
    handedOver.clear();
}

void writeStateFile(const std::string&, const std::vector<uint8_t>& image)
{
    if (image == handedOver)
        return;
    page_store_sheet(image.data(), static_cast<int>(image.size()));
    handedOver = image;
}

void onLateWriteFailure(std::function<void(const std::string&)> failed) { lateFailure = std::move(failed); }

void noteUnreadFields(const std::vector<std::string>& names)
{
    // A name is one line: the captions it is made of have their line breaks as spaces in it.
    std::string note;
    for (const std::string& name : names)
        note += (note.empty() ? "" : "\n") + name;
    if (note == notedUnread)
        return;
    page_note_unread_fields(note.c_str());
    notedUnread = note;
}

} // namespace brindale
