// Every state of a folder that a crash could leave, given the calls made in it, in the model of
// ALICE (Pillai et al., "All File Systems Are Not Created Equal", OSDI 2014):
//
// - the crash comes after any number of the calls, from none to all of them (the last being a
//   crash after the code returned, before the system wrote anything more);
// - a write not yet flushed (fsync or fdatasync of its file later among the calls made) may be
//   missing, cut short at any byte, or there in length with zeros for bytes;
// - a change of names (a file or folder made, a file renamed or removed) not yet flushed by an
//   fsync of the folder that holds the names may be undone, each one on its own, in any
//   combination; a folder whose making is undone takes everything in it along;
// - a rename is never half made: the new name holds the old file or the new one, as every
//   journaling file system keeps it.
//
// It assumes nothing of the order in which changes not flushed reach the disk, which is less
// than ext4 or XFS keep (their journal keeps changes of names in order).
#pragma once

#include "tests/state/file_calls.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brindale::test {

// How much of a call reached the disk.
struct Fate {
    enum class Kind { Whole, Lost, Cut, Zeros } kind = Kind::Whole;
    size_t kept = 0; // Cut: the bytes of the write that are there
};

void apply(FolderImage& folder, const FileCall& call, Fate fate = {});

struct CrashState {
    FolderFiles files;
    bool afterReturn = false; // every call was made: the code had returned
    std::string how;          // the first way found to this state, for messages
};

// Each distinct state once, the same files after every call and before the return counting as
// two states (more is asked of the second).
void forEachCrashState(const FolderImage& before, const std::vector<FileCall>& calls,
                       const std::function<void(const CrashState&)>& check);

} // namespace brindale::test
