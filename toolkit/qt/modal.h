// How a modal box waits for its answer: the box runs an event loop of its own, and the answer
// is handled before the call returns.
#pragma once

#include <functional>

class QDialog;

namespace toolkit::qt {

// Shows `box`, which it takes over and deletes once answered, and hands `answered` the box's
// result while the box and its widgets still exist. An error `answered` raises goes on to the
// caller.
void runModal(QDialog* box, std::function<void(int result)> answered);

} // namespace toolkit::qt
