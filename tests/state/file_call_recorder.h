// Records the file-system calls that code makes on the files of one folder, by standing in for
// the C library's own functions (open, mkstemp, write, fsync, rename, unlink, close and their
// relatives) in the test program; each call still reaches the C library. Linked into a program
// of its own, since every call in that program passes through it.
#pragma once

#include "tests/state/file_calls.h"

#include <functional>
#include <string>
#include <vector>

namespace brindale::test {

struct Recording {
    FolderImage before;          // the folder's regular files before the run
    std::vector<FileCall> calls; // in the order made
};

// Runs `run` and records its calls on the files directly in `folder` (an absolute path with
// no link in it). Calls on other files, and calls that fail, are not recorded.
Recording recordFileCalls(const std::string& folder, const std::function<void()>& run);

// The regular files directly in the folder.
FolderFiles readFolder(const std::string& folder);

} // namespace brindale::test
