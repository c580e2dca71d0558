// The lock that keeps one window per sheet, in this process: what a later start finds.
#include "toolkit/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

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
    SingleInstance instance(path);
    EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::First) << "the lock was taken for another copy's";
    EXPECT_LT(started.elapsed(), 1000) << "no copy was asked to answer";
    QLockFile other(path);
    EXPECT_FALSE(other.tryLock(0)) << "the lock is held again";
}

} // namespace
} // namespace toolkit
