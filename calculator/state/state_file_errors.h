// The errors the file layer raises, worded as the user reads them; shared by the POSIX and the
// Windows file layer.
#pragma once

#include "base/messages.h"

#include <stdexcept>
#include <string>

namespace brindale::state_file_errors {

inline std::runtime_error cannotOpen(const std::string& path) { return std::runtime_error(messages::cannotOpenFile(path)); }
inline std::runtime_error cannotCreate(const std::string& path) { return std::runtime_error(messages::cannotCreateFile(path)); }
inline std::runtime_error readError() { return std::runtime_error(messages::kStreamReadError); }
inline std::runtime_error writeError() { return std::runtime_error(messages::kStreamWriteError); }

} // namespace brindale::state_file_errors
