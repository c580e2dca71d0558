// Brindale: matches the forage in store against what a herd eats over a winter.
#include "Form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindale/brindale.png")));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.brindale.Brindale"));

    brindale::TForm1 form;
    form.show();
    return QApplication::exec();
}
