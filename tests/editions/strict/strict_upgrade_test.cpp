// The strict logon's upgrade step: the history table, PASS_NAME widened to
// 40 with its values kept, and WIN_ID with PWD_DEACTIVATED_DATE added once.

#include "editions/strict/strict_upgrade.h"
#include "dbupgrade/upgrade_chain.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/login_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::editions::strict;

namespace {

class StrictUpgrade : public test::LoginDbTest {
protected:
    bool run()
    {
        dbupgrade::UpgradeContext ctx{db(), prompt_, progress_, false, QString(), {}};
        return AddStrictLogonColumns(ctx);
    }
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
};

TEST_P(StrictUpgrade, WidensTheUserNameAndAddsTheColumnsOnce)
{
    addUser({QStringLiteral("ALICE"), QStringLiteral("Alice#001")});
    db::Query::run(db(), QStringLiteral("UPDATE PASS SET PASS_NAME = 'Alice Tan Mei Ling of Finance' WHERE ID = 'ALICE'"));
    ASSERT_EQ(FieldSize(db(), QStringLiteral("PASS"), QStringLiteral("PASS_NAME")), 30);
    ASSERT_FALSE(db().tableExists(QStringLiteral("USEPS")));

    EXPECT_TRUE(run());
    EXPECT_EQ(FieldSize(db(), QStringLiteral("PASS"), QStringLiteral("PASS_NAME")), 40);
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "PASS_NAME"), QStringLiteral("Alice Tan Mei Ling of Finance"));
    EXPECT_EQ(FieldSize(db(), QStringLiteral("PASS"), QStringLiteral("WIN_ID")), 20);
    EXPECT_TRUE(db().columnExists(QStringLiteral("PASS"), QStringLiteral("PWD_DEACTIVATED_DATE")));
    EXPECT_TRUE(db().tableExists(QStringLiteral("USEPS")));
    // A name of 40 characters now fits.
    const QString forty = QStringLiteral("N").repeated(40);
    db::Query::run(db(), QStringLiteral("UPDATE PASS SET PASS_NAME = :N WHERE ID = 'ALICE'"), {{QStringLiteral("N"), forty}});
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "PASS_NAME"), forty);

    // A current database is left as it is.
    EXPECT_FALSE(run());
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(StrictUpgrade, ADatabaseWithWinIdGetsNeitherColumnAgain)
{
    db().addColumn(QStringLiteral("PASS"), db::ColumnDef("WIN_ID", 'C', 20));
    run();
    EXPECT_FALSE(db().columnExists(QStringLiteral("PASS"), QStringLiteral("PWD_DEACTIVATED_DATE")));
}

TEST_P(StrictUpgrade, FieldSizeOfAMissingFieldFails)
{
    EXPECT_THROW(FieldSize(db(), QStringLiteral("PASS"), QStringLiteral("NO_SUCH")), Error);
    EXPECT_THROW(FieldSize(db(), QStringLiteral("NO_TABLE"), QStringLiteral("ID")), Error);
}

VELTO_DB_TEST_SUITE(StrictUpgrade);

} // namespace
