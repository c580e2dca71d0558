// Records the file-system calls that code makes on the files and folders under one folder, by
// standing in for the C library's own functions (open, mkstemp, mkdir, write, fsync, rename,
// unlink, close and their relatives) in the test program; each call still reaches the C library. Linked into a program
// of its own, since every call in that program passes through it.
#pragma once

#include "tests/state/file_calls.h"

#include <functional>
#include <string>
#include <vector>

namespace brindale::test {

struct Recording {
    FolderImage before;          // the regular files and folders under the folder before the run
    std::vector<FileCall> calls; // in the order made
};

// Runs `run` and records its calls on the files and folders under `folder` (an absolute path
// with no link in it). Calls elsewhere, and calls that fail, are not recorded.
Recording recordFileCalls(const std::string& folder, const std::function<void()>& run);

// The regular files and the folders under the folder, at any depth.
FolderImage readTree(const std::string& folder);

} // namespace brindale::test
