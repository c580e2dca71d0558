#include "toolkit/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

QColor colorFromBgr(brindale::TColor bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor windowTextColor() { return QGuiApplication::palette().color(QPalette::WindowText); }

} // namespace toolkit
