// One running copy per installation.
#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(SingleInstance, SecondCopyIsRefusedAndTheFirstAskedForward)
{
    const QString key = QStringLiteral("velto-test-") + QUuid::createUuid().toString();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    QSignalSpy forward(&first, &shell::SingleInstance::activationRequested);

    {
        shell::SingleInstance second(key);
        EXPECT_FALSE(second.claim());
    }
    EXPECT_TRUE(forward.count() > 0 || forward.wait(2000));

    // Another installation runs beside it.
    shell::SingleInstance other(key + QStringLiteral("-other"));
    EXPECT_TRUE(other.claim());
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstCopyEnds)
{
    const QString key = QStringLiteral("velto-test-") + QUuid::createUuid().toString();
    {
        shell::SingleInstance first(key);
        ASSERT_TRUE(first.claim());
    }
    shell::SingleInstance again(key);
    EXPECT_TRUE(again.claim());
}

} // namespace
} // namespace velto::test
