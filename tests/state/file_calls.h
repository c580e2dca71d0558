// The file-system calls a save makes under one folder, as the crash-state test records and
// replays them. Files are named by a number of their own, not by their name, so that a rename
// moves the same file and a file keeps its bytes when its name is gone. Names are paths
// relative to that folder ("tempfeed.tmp", "state/brindale/tempfeed.tmp"); "" is the folder
// itself.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace brindale::test {

using FolderFiles = std::map<std::string, std::string>; // name -> bytes

// The folder that holds a name: "" for a name directly in the top folder.
inline std::string parentOf(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// What a folder holds: names pointing at files, each file's bytes, and the folders made in it.
struct FolderImage {
    std::map<std::string, int> names;
    std::map<int, std::string> contents;
    std::set<std::string> folders;

    // The files that can be reached: a file in a folder whose making was lost is gone with it.
    FolderFiles files() const
    {
        FolderFiles out;
        for (const auto& [name, file] : names)
            if (reachable(parentOf(name)))
                out[name] = contents.at(file);
        return out;
    }

    bool reachable(const std::string& folder) const
    {
        for (std::string f = folder; !f.empty(); f = parentOf(f))
            if (!folders.count(f))
                return false;
        return true;
    }
};

struct FileCall {
    enum class Kind {
        Create,      // name -> a new, empty file
        MakeFolder,  // name -> a new, empty folder
        Write,       // bytes at offset into file
        Truncate,    // file cut to length
        FlushFile,   // fsync or fdatasync of file: its bytes are on disk
        FlushFolder, // fsync of folder: every change of its names before is on disk
        Rename,      // name -> newName, replacing what newName held
        Remove,      // name
        Other,       // opening a folder, closing a file: nothing on disk changes
    };
    Kind kind = Kind::Other;
    int file = -1;
    std::string folder{}; // whose names the call changes, or which it flushes
    std::string name{};
    std::string newName{};
    size_t offset = 0;
    std::string bytes{};
    size_t length = 0;
    std::string text{}; // the call as made, for messages
};

} // namespace brindale::test
