// Fonts of the sheet. The layout was drawn for a small sans-serif face of 11 pixels ("MS Sans
// Serif") and a heading face of 21 pixels ("Arial"). Windows has both; elsewhere Liberation
// Sans, which has the metrics of the heading face, stands in for both. In the browser, which
// offers a page no fonts, it comes with the program.
#pragma once

#include <QFont>

namespace toolkit {

QFont sheetFont(int pixelHeight = 11, bool bold = false);

// The face of the sheet's title.
QFont headingFont(int pixelHeight, bool bold);

} // namespace toolkit
