#include "toolkit/qt/end_signals.h"

namespace toolkit::qt {

void watchEndSignals(std::function<void()>) {}

} // namespace toolkit::qt
