// Printing the sheet on a real CUPS queue whose printer writes PDF files.
#include "calculator/Form1.h"
#include "calculator/layout_table.h"
#include "base/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/qt/control_widget.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brindale {
namespace {

using toolkit::qt::qtString;

QWidget* widget(const toolkit::Control* c) { return toolkit::qt::widgetOf(*c); }

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run by hand without a daemon of the test's own, Print would reach a real printer.
        ASSERT_TRUE(qEnvironmentVariable("CUPS_SERVER").startsWith('/'))
            << "run through ctest: CUPS_SERVER must name the socket of the test's own daemon";
        hadTemp = qEnvironmentVariableIsSet("TEMP");
        oldTemp = qgetenv("TEMP");
        qputenv("TEMP", scratch.path().toUtf8());
        toolkit::setErrorSink([this](const std::string& text) { errors << qtString(text); });
        sheet = std::make_unique<TForm1>();
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override
    {
        sheet.reset();
        toolkit::setErrorSink({});
        hadTemp ? qputenv("TEMP", oldTemp) : qunsetenv("TEMP");
    }

    QWidget* window() const { return toolkit::qt::widgetOf(*sheet); }

    QTemporaryDir scratch;
    bool hadTemp = false;
    QByteArray oldTemp;
    std::unique_ptr<TForm1> sheet;
    QStringList errors;
};

bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= tolerance;
}

TEST_F(Printing, PrintsTheWindowWithoutTheButtonOnTheDefaultPrinter)
{
    const QString pdfDir = qEnvironmentVariable("BRINDALE_PDF_DIR");
    ASSERT_FALSE(pdfDir.isEmpty()) << "run through with_cupsd.sh";
    // A daemon of our own numbers its jobs from 1 again, so a new file may reuse an old name.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    // The focus is in a1, put there with the pointer; clicking Print takes it from there.
    QTest::mouseClick(widget(sheet->a1), Qt::LeftButton);
    ASSERT_EQ(sheet->focusedControl(), sheet->a1);
    QTest::mouseClick(widget(sheet->Button1), Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(widget(sheet->Button1)->isVisible());
    for (TCrossEdit* f : sheet->fields())
        EXPECT_FALSE(widget(f)->hasFocus() || sheet->focusedControl() == f) << "printing focused " << f->name();

    QString pdf;
    const auto aNewPdf = [&] {
        for (const QFileInfo& file : QDir(pdfDir).entryInfoList({"*.pdf"}, QDir::Files))
            if (file.lastModified() >= start)
                pdf = file.filePath();
        return !pdf.isEmpty();
    };
    ASSERT_TRUE(QTest::qWaitFor(aNewPdf, 60000)) << "no PDF came out of the queue";
    const auto whole = [&] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
    };
    ASSERT_TRUE(QTest::qWaitFor(whole, 30000)) << "the PDF was never finished";

    // At 96 dots per inch the page shows the sheet pixel for pixel.
    const QString png = scratch.filePath("page");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, png}), 0);
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());

    // The printed image is everything that is not paper white.
    QRect printed;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!near(page.pixel(x, y), Qt::white, 6))
                printed |= QRect(x, y, 1, 1);
    EXPECT_NEAR(printed.width(), window()->width(), 3) << "printed at its size on the screen";
    EXPECT_NEAR(printed.height(), window()->height(), 3);
    EXPECT_LT(printed.left(), 100) << "at the top left of the printable area";
    EXPECT_LT(printed.top(), 100);

    const QPoint origin = printed.topLeft();
    auto countNear = [&](QRect area, QColor color, int tolerance = 40) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += near(page.pixel(origin + QPoint(x, y)), color, tolerance);
        return n;
    };
    EXPECT_GT(countNear(QRect(192, 16, 300, 24), QColor(0, 128, 128)), 100) << "the teal heading";
    EXPECT_GT(countNear(QRect(104, 232, 36, 13), QColor(192, 192, 192)), 200) << "a silver input";
    EXPECT_GT(countNear(QRect(200, 136, 36, 13), QColor(192, 192, 192)), 200) << "Intake unfocused, as on screen";
    EXPECT_GT(countNear(QRect(32, 56, 153, 47), QColor(214, 170, 60)), 100) << "the logo";
    const QColor face = window()->palette().color(QPalette::Window);
    EXPECT_EQ(countNear(QRect(696, 24, 49, 25), face, 12), 49 * 25) << "no Print button";
}

// Run through with_cupsd.sh with BRINDALE_QUEUE_REJECTS set: the default queue refuses jobs.
TEST_F(Printing, ARefusedJobIsReportedAndTheButtonComesBack)
{
    ASSERT_FALSE(qEnvironmentVariable("BRINDALE_QUEUE_REJECTS").isEmpty()) << "run through with_cupsd.sh";
    QTest::mouseClick(widget(sheet->Button1), Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QString(messages::kPrinterNotValid) + "."});
    EXPECT_TRUE(widget(sheet->Button1)->isVisible());
}

// Run with a CUPS_SERVER that does not answer.
TEST_F(Printing, NoDefaultPrinterIsReportedAndTheButtonComesBack)
{
    QTest::mouseClick(widget(sheet->Button1), Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QString(messages::kNoDefaultPrinter) + "."});
    EXPECT_TRUE(widget(sheet->Button1)->isVisible());
}

} // namespace
} // namespace brindale
