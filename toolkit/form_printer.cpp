#include "toolkit/form_printer.h"

#include "base/messages.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

#ifdef BRINDALE_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace toolkit {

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
#ifdef BRINDALE_HAVE_CUPS
    // The job is handed to the queue as the painter ends, and Qt keeps quiet when the queue
    // refuses it: CUPS still knows how the hand-over went.
    if (cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE)
        throw std::runtime_error(brindale::messages::kPrinterNotValid);
#endif
}

} // namespace toolkit
