// The real program as the system around it treats it: started with no desktop, under a
// file-size limit, twice on one sheet, ended by a signal. It runs on the offscreen platform;
// the state file and the exit tell what it did.
#include "calculator/state/state_codec.h"
#include "base/messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace brindale {
namespace {

class Program : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& p : running)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }

    QString statePath() const { return QDir(scratch.path()).filePath("tempfeed.tmp"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TEMP", scratch.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    QProcess* start(const QProcessEnvironment& env, const QString& program = BRINDALE_BINARY,
                    const QStringList& args = {})
    {
        running.push_back(std::make_unique<QProcess>());
        QProcess* p = running.back().get();
        p->setProcessEnvironment(env);
        p->start(program, args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    // The copy that holds the sheet writes its process id into the lock beside the file.
    bool holdsTheSheet(QProcess* p, int ms = 20000) const
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && p->state() == QProcess::Running) {
            QFile lock(statePath() + ".lock");
            if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == p->processId())
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    static void endWith(QProcess* p, int signal)
    {
        ::kill(static_cast<pid_t>(p->processId()), signal);
        ASSERT_TRUE(p->waitForFinished(20000)) << "still running after signal " << signal;
    }

    QByteArray saved() const
    {
        QFile f(statePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList leftovers() const
    {
        return QDir(scratch.path()).entryList({"tempfeed.tmp.??????"}, QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir scratch;
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(Program, WithoutADisplayItSaysWhatIsMissingAndExits)
{
    struct Case {
        const char* display; // nullptr: not set
        std::string said;
    } cases[] = {
        {nullptr, messages::kNoDisplayNamed},
        {":987", messages::noDisplayReached(":987", "not set")},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = environment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        if (c.display)
            env.insert("DISPLAY", c.display);
        QProcess* p = start(env);
        ASSERT_TRUE(p->waitForFinished(20000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << c.said;
        EXPECT_EQ(p->exitCode(), 1) << c.said;
        const QString err = QString::fromUtf8(p->readAllStandardError());
        EXPECT_TRUE(err.contains(QString(messages::kNeedsDesktop) + QString::fromStdString(c.said)))
            << err.toStdString();
        EXPECT_FALSE(err.contains("Reinstalling")) << err.toStdString();
    }
}

// A logout, a shutdown or Ctrl+C in a terminal: the sheet is saved as by a close, and the
// program ends normally.
TEST_F(Program, TerminationSignalsSaveTheSheetAndEndTheProgram)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QFile::remove(statePath());
        QProcess* p = start(environment());
        ASSERT_TRUE(holdsTheSheet(p)) << "signal " << signal;
        endWith(p, signal);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(saved().size(), 1274) << "signal " << signal;
    }

    // Also while an error box of the start-up waits for an answer that will not come.
    QFile f(statePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(408, '\0')); // no captions: the load stops with an error
    f.close();
    QProcess* p = start(environment());
    ASSERT_TRUE(holdsTheSheet(p));
    endWith(p, SIGTERM);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(saved().size(), 1274);
}

// A fresh sheet (1,274 bytes) does not fit under the limit: the write fails like a full disk;
// nobody is there to ask, so the program says so on standard error and ends, leaving no
// half-written file.
TEST_F(Program, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram)
{
    QProcess* p = start(environment(), "prlimit", {"--fsize=1000", BRINDALE_BINARY});
    ASSERT_TRUE(holdsTheSheet(p));
    endWith(p, SIGTERM);
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "killed by SIGXFSZ";
    const QString err = QString::fromUtf8(p->readAllStandardError());
    EXPECT_TRUE(err.contains(QString(messages::kStreamWriteError) + ".")) << err.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(statePath()));
}

TEST_F(Program, ASecondStartOnTheSameSheetLeavesItToTheFirst)
{
    QProcess* first = start(environment());
    ASSERT_TRUE(holdsTheSheet(first));
    QProcess* second = start(environment());
    ASSERT_TRUE(second->waitForFinished(20000)) << "the second copy opened a window of its own";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << "the first copy answered";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(statePath())) << "the second copy saved nothing";

    // Another sheet is another matter.
    QTemporaryDir elsewhere;
    QProcessEnvironment env = environment();
    env.insert("TEMP", elsewhere.path());
    QProcess* other = start(env);
    EXPECT_FALSE(other->waitForFinished(1500)) << "a copy on another sheet runs";
    endWith(other, SIGTERM);
    endWith(first, SIGTERM);
}

TEST_F(Program, ALockLeftByACrashDoesNotBlockTheNextStart)
{
    QProcess* crashed = start(environment());
    ASSERT_TRUE(holdsTheSheet(crashed));
    endWith(crashed, SIGKILL);
    EXPECT_EQ(crashed->exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFile::exists(statePath() + ".lock"));

    QProcess* next = start(environment());
    ASSERT_TRUE(holdsTheSheet(next)) << "the next start gave up";
    endWith(next, SIGTERM);
    EXPECT_EQ(next->exitCode(), 0);
    EXPECT_EQ(saved().size(), 1274);
}

// Printing loads what it needs when Print is first used, the one-window check needs no
// network, and the program's own pictures need no image plugin: a start maps none of their
// libraries, nor what they would bring along, and no font the sheet does not show.
TEST_F(Program, AStartLoadsOnlyWhatTheWindowNeeds)
{
    QProcess* p = start(environment());
    ASSERT_TRUE(holdsTheSheet(p));
    const QDeadlineTimer settled(1500); // the window is made and shown meanwhile
    do {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(p->processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library : {"/libcups.so", "/libQt6Network.so", "/libgnutls.so", "/libgssapi_krb5.so",
                                    "/libproxy.so", "/imageformats/"})
            ASSERT_FALSE(mapped.contains(library)) << library << " is loaded at start";
        // The sheet is drawn in Liberation Sans alone; the desktop's face waits for a dialog.
        for (const QByteArray& line : mapped.split('\n'))
            ASSERT_FALSE((line.endsWith(".ttf") || line.endsWith(".otf")) && !line.contains("/LiberationSans-"))
                << line.toStdString() << " is loaded at start";
        QThread::msleep(50);
    } while (!settled.hasExpired());
    endWith(p, SIGTERM);
}

} // namespace
} // namespace brindale

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
