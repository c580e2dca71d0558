#include "toolkit/qt/form_printer.h"

#include "base/messages.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

#ifdef BRINDALE_HAVE_CUPS
#include <cups/cups.h>
#include <dlfcn.h>
#endif

namespace toolkit::qt {

namespace {

#ifdef BRINDALE_HAVE_CUPS
// The job is handed to the queue as the painter ends, and Qt keeps quiet when the queue refuses
// it: CUPS still knows how the hand-over went. CUPS is reached through the library Qt's print
// support loaded for the job, so that a start, which prints nothing, loads none of it; when it
// is not loaded, no job went through CUPS.
bool queueRefusedTheJob()
{
    using LastError = decltype(&cupsLastError);
    static LastError lastError = nullptr;
    if (!lastError)
        if (void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD))
            lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    return lastError && lastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}
#else
bool queueRefusedTheJob() { return false; }
#endif

} // namespace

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
