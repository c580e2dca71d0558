// The whole program as a user meets it: the real binary in an X server with a window manager,
// typed into with xdotool and closed through the window manager.
#include "calculator/state/state_codec.h"
#include "base/messages.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace brindale {
namespace {

// Where each field's value stands in the state file.
enum Record { Intake = 0, Days = 1, a1 = 2, b1 = 3, a2 = 5, a4 = 8, e1 = 11, e2 = 14, e3 = 17, v3 = 50 };

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& args) { return run("xdotool", args); }

// Polls until the condition holds. X delivers our keys and pointer moves to the program in
// the order they were made, so only what happens outside that order (a window appearing or
// going) needs waiting for.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// What the window manager lets the user do with a window.
bool canMaximise(const QString& window)
{
    return run("xprop", {"-id", window, "_NET_WM_ALLOWED_ACTIONS"}).contains("MAXIMIZE");
}

class Program : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
    }

    // `wrapper` runs the program, e.g. under a resource limit.
    void start(const QStringList& wrapper = {})
    {
        // A pointer resting where a field will appear would give that field the focus.
        xdotool({"mousemove", "0", "0"});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TEMP", scratch.path());
        app.setProcessEnvironment(env);
        if (wrapper.isEmpty())
            app.start(program, {});
        else
            app.start(wrapper.first(), wrapper.mid(1) << program);
        ASSERT_TRUE(app.waitForStarted());
        window = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brindale$"}).section('\n', 0, 0);
        ASSERT_FALSE(window.isEmpty());
        xdotool({"windowactivate", "--sync", window});
        // Where the client area lies on the screen (xwininfo counts the frame right).
        QProcess info;
        info.start("xwininfo", {"-id", window});
        info.waitForFinished();
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
            if (line.contains("Absolute upper-left X:"))
                origin.setX(line.section(':', 1).trimmed().toInt());
            if (line.contains("Absolute upper-left Y:"))
                origin.setY(line.section(':', 1).trimmed().toInt());
        }
    }

    void keys(const QStringList& names)
    {
        for (const QString& k : names)
            xdotool({"key", "--clearmodifiers", k});
    }
    void type(const QString& text) { xdotool({"type", "--delay", "40", text}); }
    // A point of the sheet, in the window's own coordinates.
    void pointAt(int x, int y)
    {
        xdotool({"mousemove", "--sync", QString::number(origin.x() + x), QString::number(origin.y() + y)});
    }

    void closeThroughTheWindowManager()
    {
        QProcess::execute("wmctrl", {"-i", "-c", window});
        ASSERT_TRUE(app.waitForFinished(15000)) << "the program did not end";
        EXPECT_EQ(app.exitCode(), 0);
    }

    DecodedState saved() const
    {
        QFile f(QDir(scratch.path()).filePath("tempfeed.tmp"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "no state file";
        const QByteArray bytes = f.readAll();
        return decodeState(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), 51);
    }

    QByteArray savedBytes() const
    {
        QFile f(QDir(scratch.path()).filePath("tempfeed.tmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QImage screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    QStringList boxes();
    bool waitForABox();

    QTemporaryDir scratch;
    QString program = BRINDALE_BINARY;
    QProcess app;
    QString window;
    QPoint origin;
};

int pixelsNear(const QImage& img, QRect area, QColor c, int tolerance = 30)
{
    int n = 0;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue()) <= tolerance;
        }
    return n;
}

TEST_F(Program, TypingWithTabThenClosingSavesTheFiguresTheSheetShows)
{
    start();
    // The focus starts in Intake with its text selected: typing replaces it.
    type("3");
    keys({"Tab", "Tab"});
    type("100");
    keys({"Tab"});
    type("1200");
    for (int i = 0; i < 19; ++i)
        keys({"Tab"});
    type("200");
    keys({"Tab"});
    type("1100");
    keys({"Tab"});
    type("18");
    keys({"Tab"});

    const QImage shot = screen();
    const QRect sheet(origin, QSize(766, 531));
    EXPECT_GT(pixelsNear(shot, QRect(origin + QPoint(192, 16), QSize(300, 24)), QColor(0, 128, 128)), 100) << "heading";
    EXPECT_GT(pixelsNear(shot, QRect(origin + QPoint(152, 248), QSize(44, 13)), QColor(192, 192, 192)), 300) << "silver input";
    EXPECT_GT(pixelsNear(shot, QRect(origin + QPoint(280, 248), QSize(57, 13)), QColor(255, 255, 255), 3), 500) << "white result";
    EXPECT_EQ(pixelsNear(shot, sheet, QColor(255, 255, 0), 60), 0) << "n4 is never visible";

    closeThroughTheWindowManager();
    const DecodedState state = saved();
    ASSERT_EQ(state.values.size(), 51u);
    EXPECT_EQ(state.values[Intake], 3);
    EXPECT_EQ(state.values[Days], 227);
    EXPECT_EQ(state.values[a1], 100);
    EXPECT_EQ(state.values[a2], 1200);
    EXPECT_EQ(state.values[a4], 408.6) << "100 head x 36 lbs x 227 days / 2000";
    EXPECT_EQ(state.values[e1], 200);
    EXPECT_EQ(state.values[e2], 1100);
    EXPECT_EQ(state.values[e3], 18);
    EXPECT_EQ(state.captions.size(), 53u);
}

TEST_F(Program, ReopeningBringsBackTheFiguresAndTheRowNames)
{
    start();
    keys({"Tab", "Tab"});
    type("80");
    keys({"Tab"});
    type("1150");
    keys({"Tab"});
    pointAt(24 + 40, 232 + 6); // the description label of the first cattle row
    xdotool({"click", "1"});
    const QString box = xdotool({"search", "--sync", "--onlyvisible", "--name", QString("^%1$").arg(messages::kRenameRowTitle)});
    ASSERT_FALSE(box.isEmpty());
    EXPECT_FALSE(canMaximise(box)) << "a box of fixed size";
    xdotool({"windowactivate", "--sync", box});
    type("Cows");
    keys({"Return"});
    closeThroughTheWindowManager();
    const QByteArray first = savedBytes();
    const auto captions = saved().captions;
    ASSERT_GE(captions.size(), 3u);
    ASSERT_EQ(captions[2], "Cows");

    start();
    closeThroughTheWindowManager();
    EXPECT_EQ(savedBytes(), first) << "the second run saw and saved the same sheet";
}

TEST_F(Program, EnterArrowsAndThePointerMoveBetweenInputs)
{
    start();
    keys({"Return", "Down"}); // Intake -> Days -> a1
    type("7");
    keys({"Up", "Up", "Up"}); // a1 -> Days -> Intake -> v3
    type("5");
    pointAt(104 + 10, 248 + 6); // b1
    type("3");
    keys({"Tab"});
    closeThroughTheWindowManager();
    const DecodedState state = saved();
    EXPECT_EQ(state.values[a1], 7);
    EXPECT_EQ(state.values[v3], 5);
    EXPECT_EQ(state.values[b1], 3);
}

// Message boxes are titled with the program's name; xdotool matches names without regard to
// case, so the sheet itself is among the hits.
QStringList Program::boxes()
{
    QStringList found = xdotool({"search", "--onlyvisible", "--name", "^brindale$"}).split('\n', Qt::SkipEmptyParts);
    found.removeAll(window);
    return found;
}

bool Program::waitForABox()
{
    return waitFor([this] { return !boxes().isEmpty(); });
}

TEST_F(Program, ALoneEShowsTheErrorBoxAndTheProgramGoesOn)
{
    start();
    keys({"Tab", "Tab"});
    type("E");
    ASSERT_TRUE(waitForABox()) << "no error box titled with the program's name";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_FALSE(canMaximise(boxes().value(0))) << "a box of fixed size";
    xdotool({"windowactivate", "--sync", boxes().value(0)});
    keys({"Return"});
    EXPECT_TRUE(waitFor([&] { return boxes().isEmpty(); })) << "OK closes it";
    xdotool({"windowactivate", "--sync", window});
    keys({"BackSpace"});
    type("5");
    keys({"Tab"});
    closeThroughTheWindowManager();
    EXPECT_EQ(saved().values[a1], 5);
}

// One sheet, one window: a second start brings the open window back to the front and ends.
TEST_F(Program, ASecondStartBringsTheOpenWindowToTheFront)
{
    start();
    xdotool({"windowminimize", "--sync", window});
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TEMP", scratch.path());
    second.setProcessEnvironment(env);
    second.start(BRINDALE_BINARY, {});
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second copy stayed";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitFor([&] { return xdotool({"getactivewindow"}) == window; }))
        << "the first copy's window is not in front";
    EXPECT_EQ(app.state(), QProcess::Running);
}

// A copy that holds the sheet but does not answer (here the test itself holds the lock): the
// user is told, and this start ends without a window of its own.
TEST_F(Program, WhenTheOpenCopyDoesNotAnswerTheUserIsTold)
{
    QLockFile held(QDir(scratch.path()).filePath("tempfeed.tmp.lock"));
    ASSERT_TRUE(held.tryLock(0));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TEMP", scratch.path());
    app.setProcessEnvironment(env);
    app.start(BRINDALE_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(waitForABox()) << "nothing told the user";
    EXPECT_EQ(boxes().size(), 1) << "only the message, no sheet";
    xdotool({"windowactivate", "--sync", boxes().value(0)});
    keys({"Return"});
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(QDir(scratch.path()).filePath("tempfeed.tmp")));
}

// A file-size limit below the size of the sheet: the save fails like a full disk, the user is
// told, and the program lives on with its edits and leaves no half-written file.
TEST_F(Program, AFileSizeLimitShowsTheWriteErrorInsteadOfKillingTheProgram)
{
    start({"prlimit", "--fsize=1000"});
    QProcess::execute("wmctrl", {"-i", "-c", window});
    ASSERT_TRUE(waitForABox()) << "no error box";
    EXPECT_EQ(app.state(), QProcess::Running) << "the program died";
    const QString error = boxes().value(0);
    xdotool({"windowactivate", "--sync", error});
    keys({"Return"}); // OK; then "Close without saving?" asks, No being the default
    QString question;
    ASSERT_TRUE(waitFor([&] {
        QStringList found = boxes();
        found.removeAll(error);
        question = found.value(0);
        return !question.isEmpty();
    })) << "no question";
    xdotool({"windowactivate", "--sync", question});
    keys({"Return"});
    ASSERT_TRUE(waitFor([&] { return boxes().isEmpty(); })) << "the question stays";
    EXPECT_EQ(app.state(), QProcess::Running) << "No keeps the window open";
    EXPECT_TRUE(QDir(scratch.path()).entryList({"tempfeed.tmp*"}, QDir::Files).filter(QRegularExpression("\\.[A-Za-z0-9]{6}$")).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(scratch.path()).filePath("tempfeed.tmp")));
}

// Where the Print button is, in the window's own coordinates.
constexpr QPoint kPrintButton(720, 36);

bool mapsPrintSupport(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

// Run through tests/print/with_cupsd.sh: a PDF queue is the default printer. The program links
// no print support and maps none until the first Print, which loads it and prints all the same.
TEST_F(Program, AFirstPrintLoadsPrintSupportAndPrints)
{
    const QString pdfDir = qEnvironmentVariable("BRINDALE_PDF_DIR");
    ASSERT_FALSE(pdfDir.isEmpty()) << "run through with_cupsd.sh";
    const QString needed = run("readelf", {"-d", program});
    ASSERT_TRUE(needed.contains("libQt6Widgets")) << "readelf read no dynamic section: " << needed.toStdString();
    EXPECT_FALSE(needed.contains("libQt6PrintSupport")) << "the program links print support";

    start();
    EXPECT_FALSE(mapsPrintSupport(app.processId())) << "print support mapped at the start";
    pointAt(kPrintButton.x(), kPrintButton.y());
    const QDateTime pressed = QDateTime::currentDateTime();
    xdotool({"click", "1"});
    QFileInfo pdf;
    ASSERT_TRUE(waitFor([&] {
        const QFileInfoList made = QDir(pdfDir).entryInfoList({"*.pdf"}, QDir::Files);
        if (!made.isEmpty())
            pdf = made.first();
        return !made.isEmpty();
    })) << "no PDF came out of the queue";
    EXPECT_TRUE(boxes().isEmpty()) << "printing showed a box";
    EXPECT_TRUE(mapsPrintSupport(app.processId()));
    // From the press to the queue's file written, as its time stamp says.
    const qint64 toTheJob = pressed.msecsTo(pdf.fileTime(QFileDevice::FileModificationTime));
    // (The press is a little later than `pressed`: xdotool has to start first.)
    std::printf("from the press to the printed file: %lld ms\n", static_cast<long long>(toTheJob));
    EXPECT_LT(toTheJob, 500) << "the first Print is slow to print";
    closeThroughTheWindowManager();
}

// A copy of the program without its print module beside it (or in its folder of libraries)
// says printing failed, as for a printer that is not valid, and goes on.
TEST_F(Program, WithoutItsPrintModuleAPrintShowsTheBoxAndTheProgramGoesOn)
{
    QTemporaryDir alone;
    program = QDir(alone.path()).filePath("brindale");
    ASSERT_TRUE(QFile::copy(BRINDALE_BINARY, program));
    start();
    pointAt(kPrintButton.x(), kPrintButton.y());
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForABox()) << "no error box";
    const QString box = boxes().value(0);
    xdotool({"windowactivate", "--sync", box});
    keys({"Return"});
    EXPECT_TRUE(waitFor([&] { return boxes().isEmpty(); })) << "OK closes it";
    EXPECT_EQ(app.state(), QProcess::Running);
    closeThroughTheWindowManager();
}

} // namespace
} // namespace brindale

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
