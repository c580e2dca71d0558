// Printing in the browser: the form's image goes to the page, whose print style shows that
// image alone, on one page, and the browser's print dialog takes it from there (a page may
// not print without asking).
#include "toolkit/qt/form_printer.h"

#include <QBuffer>
#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <emscripten.h>

namespace toolkit::qt {

namespace {

// The image at the size the form has on the screen, in the page's pixels (an inch is 96).
EM_JS(void, printSheetImage, (const char* png, int size, int width, int height), {
    Module.brindalePrint(HEAPU8.slice(png, png + size), width, height);
});

} // namespace

void printFormImage(QWidget* form)
{
    const QPixmap image = form->grab();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    printSheetImage(png.constData(), static_cast<int>(png.size()), form->width(), form->height());
}

} // namespace toolkit::qt
