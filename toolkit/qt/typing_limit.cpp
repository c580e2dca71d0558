/*
 * Trims an edit in place to the room left, instead of rejecting it whole.
 */
#include "toolkit/qt/typing_limit.h"

#include <algorithm>

namespace toolkit::qt {

TypingLimit::TypingLimit(int limit, std::function<qsizetype()> currentLength, QObject* parent)
    : QValidator(parent), limit_(limit), currentLength_(std::move(currentLength))
{
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const
{
    if (limit_ <= 0)
        return Acceptable;
    const qsizetype room = std::max<qsizetype>(limit_, currentLength_());
    if (input.size() <= room)
        return Acceptable;
    // The insertion ends at the caret; what does not fit is its tail.
    const qsizetype excess = input.size() - room;
    // With limit 5, pasting "wxyz" after "abc" gives excess 2 and from 5, leaving "abcwx".
    const qsizetype from = std::max<qsizetype>(0, pos - excess);
    input.remove(from, pos - from);
    pos = static_cast<int>(from);
    // Still too long only when fewer characters than the excess stood before the caret.
    return input.size() <= room ? Acceptable : Invalid;
}

} // namespace toolkit::qt
