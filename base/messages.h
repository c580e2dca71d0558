// Every text the user can read from the program: in an error box, a question, a dialog's
// title or on the terminal. They live together so that a wording is changed in one place and
// the tests hold the program to the same words. Plain C++, so the Qt-free layers raise them too.
// The error box and the terminal add the closing full stop, so no message here ends with one.
#pragma once

#include <string>
#include <string_view>

namespace brindale::messages {

// A text in single quotes with the rest of its message after it. Appended piece by piece:
// GCC 12 reads '"'" + std::string(...)' as an overlapping copy and warns (-Wrestrict).
inline std::string quotedThen(std::string_view text, std::string_view rest)
{
    std::string message;
    message.reserve(text.size() + rest.size() + 2);
    message += '\'';
    message += text;
    message += '\'';
    message += rest;
    return message;
}

// Reading and writing a field's number.
inline std::string notAValidFloat(std::string_view text)
{
    return quotedThen(text, " is not a valid floating point value");
}
inline std::string notAValidInteger(std::string_view text) { return quotedThen(text, " is not a valid integer value"); }
inline constexpr const char* kFloatOverflow = "Floating point overflow";
inline constexpr const char* kInvalidFloatOperation = "Invalid floating point operation";
inline constexpr const char* kFloatZeroDivide = "Floating point division by zero";

// The sheet kept between runs.
inline std::string cannotOpenFile(std::string_view path) { return "Cannot open file " + std::string(path); }
inline std::string cannotCreateFile(std::string_view path) { return "Cannot create file " + std::string(path); }
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline std::string listIndexOutOfBounds(int index)
{
    return "List index out of bounds (" + std::to_string(index) + ")";
}
inline constexpr const char* kCloseWithoutSaving = "Close without saving?";

// Printing.
inline constexpr const char* kNoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* kPrinterNotValid = "Printer selected is not valid";

// Naming a row.
inline constexpr const char* kRenameRowTitle = "Customized Input Box";
inline constexpr const char* kRenameRowPrompt = "New name";
inline constexpr const char* kDescriptionHint = "click to change description";

// Anything else that goes wrong.
inline constexpr const char* kUnexpectedError = "Unexpected error";

// Starting.
inline constexpr const char* kAlreadyOpen = "The calculator is already open";
inline constexpr const char* kNeedsDesktop = "Brindale needs a graphical desktop: ";
inline constexpr const char* kNoDisplayNamed = "neither DISPLAY nor WAYLAND_DISPLAY is set";
inline std::string noDisplayReached(std::string_view display, std::string_view wayland)
{
    return "none could be reached (DISPLAY " + std::string(display) + ", WAYLAND_DISPLAY " + std::string(wayland) +
           ")";
}

} // namespace brindale::messages
