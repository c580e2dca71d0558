// The sheet's fonts as Qt draws them. Windows has the faces the layout was drawn for; elsewhere
// Liberation Sans, which has the metrics of the heading face, stands in for both.
#pragma once

#include "toolkit/fonts.h"

#include <QFont>
#include <QStringList>

namespace toolkit::qt {

QFont qtFont(Font font);

// Each platform's faces (face_choice_posix.cpp, face_choice_windows.cpp).
QFont sheetFace(int pixelHeight, bool bold);
QFont headingFace(int pixelHeight, bool bold);

// The first of the families that the platform has, in the size and weight asked for.
QFont face(const QStringList& families, int pixelHeight, bool bold);

} // namespace toolkit::qt
