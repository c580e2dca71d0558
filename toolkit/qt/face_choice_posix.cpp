#include "toolkit/qt/face_choice.h"

namespace toolkit::qt {

QFont sheetFace(int pixelHeight, bool bold) { return face({QStringLiteral("Liberation Sans")}, pixelHeight, bold); }

QFont headingFace(int pixelHeight, bool bold) { return sheetFace(pixelHeight, bold); }

} // namespace toolkit::qt
