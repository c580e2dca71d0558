// Fonts of the sheet. The layout was drawn for a small sans-serif face of 11 pixels and a
// heading face of 21 pixels; Liberation Sans has the metrics of the usual heading face and
// stands in for both.
#pragma once

#include <QColor>
#include <QFont>

namespace toolkit {

QFont sheetFont(int pixelHeight = 11, bool bold = false);

// A colour stored as 0x00BBGGRR.
QColor colorFromBgr(int bgr);

// The system's colour for text in windows, as the palette of the moment gives it.
QColor windowTextColor();

} // namespace toolkit
