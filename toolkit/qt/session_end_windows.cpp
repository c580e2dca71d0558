/*
 * Drops the callback it is given, so no signal runs it here.
 */
#include "toolkit/qt/session_end_signals.h"

namespace toolkit::qt {

void watchEndSignals(std::function<void()>) {}

} // namespace toolkit::qt
