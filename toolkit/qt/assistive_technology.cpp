#include "toolkit/qt/assistive_technology.h"

#include <QAccessible>
#include <QPointer>

#include <utility>
#include <vector>

namespace toolkit::qt {

namespace {

struct Waiting {
    QPointer<QWidget> window;
    std::function<void()> nameControls;
};

std::vector<Waiting>& waiting()
{
    static std::vector<Waiting> w;
    return w;
}

// Qt's accessibility turns on before the reader that turned it on reads anything; whatever it
// reads after that is told of each name that changes.
class Activation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            assistiveTechnologyArrives();
    }
};

} // namespace

void beforeAssistiveTechnologyReads(QWidget* window, std::function<void()> nameControls)
{
    static const bool watching = [] {
        static Activation activation;
        QAccessible::installActivationObserver(&activation);
        return true;
    }();
    (void)watching;
    if (QAccessible::isActive()) {
        nameControls();
        return;
    }
    waiting().push_back({window, std::move(nameControls)});
}

void assistiveTechnologyArrives()
{
    // Each runs once, even if naming a control should bring a reader back here.
    std::vector<Waiting> now = std::exchange(waiting(), {});
    for (Waiting& w : now)
        if (w.window)
            w.nameControls();
}

} // namespace toolkit::qt
