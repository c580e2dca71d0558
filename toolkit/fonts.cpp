#include "fonts.h"

namespace toolkit {

namespace {

QFont face(const QString& family, int pixelHeight, bool bold)
{
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

} // namespace

#ifdef Q_OS_WIN

QFont sheetFont(int pixelHeight, bool bold) { return face(QStringLiteral("MS Sans Serif"), pixelHeight, bold); }

QFont headingFont(int pixelHeight, bool bold) { return face(QStringLiteral("Arial"), pixelHeight, bold); }

#else

QFont sheetFont(int pixelHeight, bool bold) { return face(QStringLiteral("Liberation Sans"), pixelHeight, bold); }

QFont headingFont(int pixelHeight, bool bold) { return sheetFont(pixelHeight, bold); }

#endif

QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace toolkit
