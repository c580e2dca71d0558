// A fresh sheet on the desktop, described as the page describes its own (toolkit/qt/inspection.h):
// the browser tests hold the page's window against this one, control by control.
// Run with QT_QPA_PLATFORM=offscreen; the sheet is kept in a scratch folder, so it starts fresh.
//   desktop_sheet [IMAGE.png]   IMAGE: the form as the desktop draws it, at one pixel to one,
//                               which the page's screenshot is held against, region by region
#include "calculator/Form1.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/inspection.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QTemporaryDir scratch;
    qputenv("TEMP", scratch.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The form is drawn in the system's button face. The page takes Windows' own, #f0f0f0 (the
    // platform the sheet was drawn for, and the face its green headings were chosen against),
    // where Fusion's is #efefef: the desktop's picture is drawn in it too, so that every other
    // pixel is held against the page's exactly.
    QPalette palette = QApplication::style()->standardPalette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(palette);
    const toolkit::qt::Widgets widgets;
    brindale::TForm1 form;
    form.show();
    QWidget* window = toolkit::qt::widgetOf(form);
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    const QByteArray described = toolkit::qt::describeWindows();
    std::fwrite(described.constData(), 1, static_cast<size_t>(described.size()), stdout);
    std::fputc('\n', stdout);
    const QString image = QApplication::arguments().value(1);
    if (!image.isEmpty() && !window->grab().toImage().save(image, "PNG")) {
        std::fprintf(stderr, "desktop_sheet: cannot write %s\n", qPrintable(image));
        return 1;
    }
    return 0;
}
