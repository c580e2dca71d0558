// Keeping what must outlive the page: a browser may discard a hidden page without a word, and a
// write begun as the page unloads may never finish (toolkit/session_end.h).
#pragma once

namespace toolkit::web {

// Each of the user's inputs restarts the wait after which what must be kept is kept.
void userActed();

} // namespace toolkit::web
