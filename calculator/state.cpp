// Keeping the sheet from one run to the next.
#include "Form1.h"

namespace brindale {

void TForm1::FormShow() {}

void TForm1::FormClose() {}

} // namespace brindale
