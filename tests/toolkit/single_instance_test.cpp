// The lock that keeps one window per sheet, and the channel through which a later start asks
// the copy that holds it to come to the front, in this process.
#include "toolkit/single_instance.h"
#include "toolkit/qt/raise_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>

namespace toolkit {
namespace {

// A copy that ended without unlocking, and whose process id was then given to this process:
// under Wine, whose ids start over with each session, a crash leaves exactly this.
TEST(SingleInstance, ALockLeftUnderThisProcessIdIsTakenOver)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("tempfeed.tmp.lock"));
    QByteArray left;
    {
        QLockFile earlier(path);
        ASSERT_TRUE(earlier.tryLock(0));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        left = file.readAll();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(left);
    file.close();

    QElapsedTimer started;
    started.start();
    SingleInstance instance(path.toStdString());
    EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::First) << "the lock was taken for another copy's";
    EXPECT_LT(started.elapsed(), 1000) << "no copy was asked to answer";
    QLockFile other(path);
    EXPECT_FALSE(other.tryLock(0)) << "the lock is held again";
}

class RaiseChannel : public ::testing::Test {
protected:
    static constexpr int kWait = 400; // ms

    // Asks from another thread, as a later start would, while this one runs the event loop
    // (or, with `busy`, does not).
    bool ask(const QString& lockPath, bool busy = false)
    {
        QElapsedTimer started;
        started.start();
        auto answer = std::async(std::launch::async, [&] {
            return qt::askToRaise(lockPath, QCoreApplication::applicationPid(), kWait);
        });
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            if (!busy)
                QCoreApplication::processEvents();
        if (!busy)
            QCoreApplication::processEvents(); // what the answer left queued
        took = started.elapsed();
        return answer.get();
    }

    QString lockPath(const char* name) const { return scratch.filePath(QString::fromLatin1(name)); }

    QTemporaryDir scratch;
    qint64 took = 0;
    int raised = 0;
};

TEST_F(RaiseChannel, TheCopyHoldingTheSheetAnswersAndComesToTheFront)
{
    const auto requests = qt::answerRaiseRequests(lockPath("tempfeed.tmp.lock"), [this] { ++raised; });
    ASSERT_TRUE(requests) << "no channel";
    EXPECT_TRUE(ask(lockPath("tempfeed.tmp.lock")));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(ask(lockPath("tempfeed.tmp.lock"))) << "a third start is answered too";
    EXPECT_EQ(raised, 2);
}

// Nobody answers: the later start waits for a copy that may still be starting, or busy, then
// gives up, and nothing is raised.
TEST_F(RaiseChannel, WithoutAnAnswerTheLaterStartGivesUpAfterItsWait)
{
    const auto otherSheet = qt::answerRaiseRequests(lockPath("other.lock"), [this] { ++raised; });
    struct Case {
        const char* what;
        bool held;
        bool busy;
    } cases[] = {
        {"no copy holds this sheet, one holds another", false, false},
        {"the copy holding the sheet does not run its event loop", true, true},
    };
    for (const Case& c : cases) {
        const auto requests = c.held ? qt::answerRaiseRequests(lockPath("tempfeed.tmp.lock"), [this] { ++raised; }) : nullptr;
        EXPECT_FALSE(ask(lockPath("tempfeed.tmp.lock"), c.busy)) << c.what;
        EXPECT_GE(took, kWait - 50) << c.what;
        EXPECT_LT(took, kWait + 1000) << c.what;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 0);
}

} // namespace
} // namespace toolkit

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
