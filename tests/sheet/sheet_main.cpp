// The sheet tests run inside one QApplication, on the Qt implementation, as the program does.
#include "toolkit/qt/widgets.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const toolkit::qt::Widgets widgets;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
