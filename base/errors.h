// The errors a field's value logic raises. Each carries the exact message the user sees in the
// error box; the box adds the closing full stop, so no message here ends with one.
#pragma once

#include "base/messages.h"

#include <stdexcept>
#include <string>

namespace brindale {

// A text that cannot be read as a number ("'%s' is not a valid ... value").
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number read or computed beyond the range of a double.
class OverflowError : public std::runtime_error {
public:
    OverflowError() : std::runtime_error(messages::kFloatOverflow) {}
};

// A signalling not-a-number handed to a field, a NaN rounded to an integer, or zero divided
// by zero.
class InvalidOpError : public std::runtime_error {
public:
    InvalidOpError() : std::runtime_error(messages::kInvalidFloatOperation) {}
};

// A nonzero number divided by zero.
class ZeroDivideError : public std::runtime_error {
public:
    ZeroDivideError() : std::runtime_error(messages::kFloatZeroDivide) {}
};

inline ConvertError notAValidFloat(const std::string& text)
{
    return ConvertError(messages::notAValidFloat(text));
}

inline ConvertError notAValidInteger(const std::string& text)
{
    return ConvertError(messages::notAValidInteger(text));
}

} // namespace brindale
