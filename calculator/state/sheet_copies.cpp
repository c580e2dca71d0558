// The desktops: the state file is a file of the user's own, copied and carried as any file is.
#include "calculator/state/sheet_copies.h"

namespace brindale {

void offerCopies(SheetCopies) {}

} // namespace brindale
