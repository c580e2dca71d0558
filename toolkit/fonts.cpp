#include "fonts.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

QFont sheetFont(int pixelHeight, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor windowTextColor() { return QGuiApplication::palette().color(QPalette::WindowText); }

} // namespace toolkit
