// How a modal box waits for its answer. On the desktop the box runs an event loop of its own,
// and the answer is handled before the call returns. A page in a browser cannot wait inside a
// handler: there the box opens, the call returns at once, and the answer is handled later,
// from the event loop, while the box keeps the rest of the window from the user meanwhile.
// Either way the user sees the same box, and what follows the answer follows it.
#pragma once

#include <functional>

class QDialog;

namespace toolkit::qt {

// Shows `box`, which it takes over and deletes once answered, and hands `answered` the box's
// result while the box and its widgets still exist. An error `answered` raises ends with the
// answer: on the desktop it goes on to the caller, in the browser to the error box.
void runModal(QDialog* box, std::function<void(int result)> answered);

} // namespace toolkit::qt
