// One running copy per installation.
#include "shell/company/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QUuid>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString newKey()
{
    return QStringLiteral("velto-test-") + QUuid::createUuid().toString();
}

TEST(SingleInstance, SecondCopyIsRefusedAndTheFirstAskedForward)
{
    const QString key = newKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.claim(QStringLiteral(":99")));
    QSignalSpy forward(&first, &shell::SingleInstance::activationRequested);

    {
        shell::SingleInstance second(key);
        EXPECT_FALSE(second.claim(QStringLiteral(":0")));
        // The user is told where the running copy shows its windows.
        EXPECT_EQ(second.runningDisplay(), QStringLiteral(":99"));
        EXPECT_EQ(shell::AlreadyRunningMessage(second.runningDisplay()),
                  QStringLiteral("You have the program running already!\nIt shows its windows on display :99."));
    }
    EXPECT_TRUE(forward.count() > 0 || forward.wait(2000));
    // A copy that named no display: the message alone.
    EXPECT_EQ(shell::AlreadyRunningMessage(QString()), QStringLiteral("You have the program running already!"));

    // Another installation runs beside it.
    shell::SingleInstance other(key + QStringLiteral("-other"));
    EXPECT_TRUE(other.claim());
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstCopyEnds)
{
    const QString key = newKey();
    {
        shell::SingleInstance first(key);
        ASSERT_TRUE(first.claim(QStringLiteral(":1")));
    }
    EXPECT_FALSE(QFile::exists(shell::SingleInstance::lockFilePath(key) + QStringLiteral(".display")));
    shell::SingleInstance again(key);
    EXPECT_TRUE(again.claim());
    EXPECT_EQ(again.runningDisplay(), QString());
}

// A copy that ended without releasing its lock (killed, or the machine's
// name changed since) leaves a lock file that nobody holds and nobody
// listens behind: it must not refuse the next start.
TEST(SingleInstance, ALockLeftByACopyThatIsGoneDoesNotRefuseAStart)
{
    struct Case {
        const char* what;
        QByteArray lockText;   // pid, program, host: what a lock file holds
    };
    const Case cases[] = {
        {"written on another host", "4242\nLUMIVALE8\nsome-other-host\n"},
        {"of a process that is gone", "999999\nLUMIVALE8\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = newKey();
        QFile lock(shell::SingleInstance::lockFilePath(key));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(c.lockText);
        lock.close();
        QFile display(lock.fileName() + QStringLiteral(".display"));
        ASSERT_TRUE(display.open(QIODevice::WriteOnly));
        display.write(":7");
        display.close();

        shell::SingleInstance start(key);
        EXPECT_TRUE(start.claim(QStringLiteral(":0")));
        EXPECT_EQ(start.runningDisplay(), QString());
        // A second copy now finds this one, with this one's display.
        shell::SingleInstance second(key);
        EXPECT_FALSE(second.claim());
        EXPECT_EQ(second.runningDisplay(), QStringLiteral(":0"));
    }
}

} // namespace
} // namespace velto::test
