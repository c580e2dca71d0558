// One tab per sheet is the page's to see to (Web Locks, calculator/web/page.js): by the time
// the program runs, this tab holds the sheet.
#include "toolkit/single_instance.h"

namespace toolkit {

struct SingleInstance::Held {};

SingleInstance::SingleInstance(const std::string&) {}

SingleInstance::~SingleInstance() = default;

void SingleInstance::onRaise(std::function<void()> raise) { raise_ = std::move(raise); }

} // namespace toolkit
