// Where the state file lives and how it is read and replaced, safely, in a directory that
// other users may share.
//
// Reading never follows a symbolic link: a link, a directory or any other file that is not a
// regular file of this user counts as no file. Saving writes the whole image to a new file
// beside the old one (owner-only permissions), flushes it to disk, and renames it over the
// old name, so a failed save leaves the old file exactly as it was.
//
// Paths are UTF-8. On Windows they reach the system as UTF-16, a link or junction (any reparse
// point) counts as no file, and "this user" is not checked: TEMP is the user's own there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brindale {

inline constexpr const char* kStateFileName = "tempfeed.tmp";

// TEMP, else TMP, else TMPDIR (each when set and not empty), else /tmp; on Windows TEMP, TMP,
// then C:\TEMP. Used as it comes: nothing is added, removed or checked.
std::string tempDirectory();

// The directory followed by the platform's separator and the file name.
std::string stateFilePath(const std::string& directory);

// The whole file, or nothing when there is no usable file at the path. Throws
// "Cannot open file <path>" when it exists but cannot be opened, "Stream read error" when it
// cannot be read in full or is larger than a state file can be (1 MiB).
std::optional<std::string> readStateFile(const std::string& path);

// Replaces the file with the image. Throws "Cannot create file <path>" when no new file can
// be made there, "Stream write error" when it cannot be written in full or put in place.
void writeStateFile(const std::string& path, const std::vector<uint8_t>& image);

inline constexpr size_t kMaxStateFileSize = 1 << 20;

} // namespace brindale
