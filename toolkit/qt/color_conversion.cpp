#include "toolkit/qt/color_conversion.h"

#include "toolkit/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit::qt {

QColor qtColor(brindale::TColor color)
{
    if (color == clWindowText)
        return QGuiApplication::palette().color(QPalette::WindowText);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace toolkit::qt
