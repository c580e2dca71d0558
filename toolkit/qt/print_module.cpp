/*
 * Grabs a form as a pixmap and paints it on the default printer at the size it has on screen. Each
 * failure returns a message text, and null means success. The exported C function only forwards,
 * giving the loader an unmangled name to find.
 */
#include "toolkit/qt/print_module.h"

#include "base/messages.h"
#include "toolkit/qt/print_queue.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

const char* printFormImage(QWidget* form)
{
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        return brindale::messages::kNoDefaultPrinter;

    QPrinter printer(target, QPrinter::HighResolution);
    if (!printer.isValid())
        return brindale::messages::kPrinterNotValid;

    // The client area as drawn, at screen pixels.
    const QPixmap image = form->grab();
    const qreal screenDpi = form->logicalDpiX();

    QPainter painter;
    if (!painter.begin(&printer))
        return brindale::messages::kPrinterNotValid;
    // Scales by the ratio of resolutions: 960 pixels at 96 dpi on a 600 dpi printer become 6000
    // dots, ten inches on both.
    const QRectF target_rect(0, 0, image.width() * printer.logicalDpiX() / screenDpi,
                             image.height() * printer.logicalDpiY() / form->logicalDpiY());
    painter.drawPixmap(target_rect, image, QRectF(image.rect()));
    painter.end();
    // Asked only after end(), which hands the job to the queue.
    if (toolkit::qt::queueRefusedTheJob())
        return brindale::messages::kPrinterNotValid;
    return nullptr;
}

// Checked against the type the program calls it by.
[[maybe_unused]] constexpr toolkit::qt::PrintFormImageEntry kEntryType = &printFormImage;

} // namespace

extern "C" Q_DECL_EXPORT const char* brindale_print_form_image(QWidget* form) { return printFormImage(form); }
