// A limit on what the user can type or paste into a line edit. A text the program puts there
// stays whole even when it is longer: the user can shorten it, and it grows again only up to
// the limit. An insertion that would pass the limit keeps what fits.
#pragma once

#include <QValidator>

#include <functional>

namespace toolkit::qt {

class TypingLimit : public QValidator {
public:
    // currentLength gives the length of the text as it was before the edit being checked.
    TypingLimit(int limit, std::function<qsizetype()> currentLength, QObject* parent);

    // 0 means no limit.
    void setLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int& pos) const override;

private:
    int limit_;
    std::function<qsizetype()> currentLength_;
};

} // namespace toolkit::qt
