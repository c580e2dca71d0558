// One tab per sheet. The page's script asks the browser for the sheet's lock (Web Locks)
// before it starts the program, holds it for as long as the page lives (so a page that is
// closed, reloaded or discarded gives it up with nothing left behind), and in a tab that does
// not get it says that the sheet is open elsewhere instead of starting the program at all. A
// program that runs is therefore the first, and no tab can bring another to the front.
#include "toolkit/single_instance.h"

namespace toolkit {

struct SingleInstance::Held {};

SingleInstance::SingleInstance(const std::string&) {}

SingleInstance::~SingleInstance() = default;

void SingleInstance::onRaise(std::function<void()> raise) { raise_ = std::move(raise); }

} // namespace toolkit
