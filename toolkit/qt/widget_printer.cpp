#include "toolkit/qt/widget_printer.h"

#include "base/messages.h"
#include "toolkit/qt/print_queue.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

namespace toolkit::qt {

void printFormImage(QWidget* form)
{
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        throw std::runtime_error(brindale::messages::kNoDefaultPrinter);

    QPrinter printer(target, QPrinter::HighResolution);
    if (!printer.isValid())
        throw std::runtime_error(brindale::messages::kPrinterNotValid);

    // The client area as drawn, at screen pixels.
    const QPixmap image = form->grab();
    const qreal screenDpi = form->logicalDpiX();

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(brindale::messages::kPrinterNotValid);
    const QRectF target_rect(0, 0, image.width() * printer.logicalDpiX() / screenDpi,
                             image.height() * printer.logicalDpiY() / form->logicalDpiY());
    painter.drawPixmap(target_rect, image, QRectF(image.rect()));
    painter.end();
    if (queueRefusedTheJob())
        throw std::runtime_error(brindale::messages::kPrinterNotValid);
}

} // namespace toolkit::qt
