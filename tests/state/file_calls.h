// The file-system calls a save makes in one folder, as the crash-state test records and replays
// them. Files are named by a number of their own, not by their name, so that a rename moves the
// same file and a file keeps its bytes when its name is gone.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace brindale::test {

using FolderFiles = std::map<std::string, std::string>; // name -> bytes

// What a folder holds: names pointing at files, and each file's bytes.
struct FolderImage {
    std::map<std::string, int> names;
    std::map<int, std::string> contents;

    FolderFiles files() const
    {
        FolderFiles out;
        for (const auto& [name, file] : names)
            out[name] = contents.at(file);
        return out;
    }
};

struct FileCall {
    enum class Kind {
        Create,      // name -> a new, empty file
        Write,       // bytes at offset into file
        Truncate,    // file cut to length
        FlushFile,   // fsync or fdatasync of file: its bytes are on disk
        FlushFolder, // fsync of the folder: every change of its names before is on disk
        Rename,      // name -> newName, replacing what newName held
        Remove,      // name
        Other,       // opening the folder, closing a file: nothing on disk changes
    };
    Kind kind = Kind::Other;
    int file = -1;
    std::string name{};
    std::string newName{};
    size_t offset = 0;
    std::string bytes{};
    size_t length = 0;
    std::string text{}; // the call as made, for messages
};

} // namespace brindale::test
