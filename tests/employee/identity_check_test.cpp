// The NRIC and bank account check before a new employee is added.

#include "employee/identity_check.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class IdentityCheckTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE"});
        emp("E1", "TAN AH KOW", "S1234567A", "111");
        emp("E2", "LIM MEI LING", "S1234567A", "222");
        emp("E3", "NO NUMBERS", "", "");
        emp("E5", "ONG BOON HUAT", "S7654321B", "111");
        // An employee whose NRIC was never set at all.
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, BANK_AC_NO) VALUES ('E4', 'NULL IC', '333')");
    }

    void emp(const char* no, const char* name, const char* nric, const char* account)
    {
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC, BANK_AC_NO) VALUES (:E, :N, :I, :A)",
                       {{"E", no}, {"N", name}, {"I", nric}, {"A", account}});
    }

    static QString summary(const IdentityDuplicates& d)
    {
        QStringList parts;
        for (const IdentityMatch& m : d.rows)
            parts << m.empNo + "/" + m.empName + "/" + m.value;
        return d.column + ":" + parts.join(",");
    }
};

} // namespace

TEST_P(IdentityCheckTest, NricFirstThenAccountAndBlankNeverMatches)
{
    struct Case {
        const char* nric;
        const char* account;
        const char* expected;
    };
    const Case cases[] = {
        {"S1234567A", "333", "NEW_IC:E1/TAN AH KOW/S1234567A,E2/LIM MEI LING/S1234567A"},
        // An NRIC duplicate hides the account's.
        {"S7654321B", "222", "NEW_IC:E5/ONG BOON HUAT/S7654321B"},
        {"", "111", "BANK_AC_NO:E1/TAN AH KOW/111,E5/ONG BOON HUAT/111"},
        {"S0000000Z", "222", "BANK_AC_NO:E2/LIM MEI LING/222"},
        {"S0000000Z", "333", "BANK_AC_NO:E4/NULL IC/333"},
        {"", "", ":"},
        {"  ", " ", ":"},
        {"S0000000Z", "999", ":"},
        // The values are data, never SQL.
        {"' OR '1'='1", "' OR ''='", ":"},
    };
    for (const Case& c : cases) {
        const IdentityDuplicates d = FindIdentityDuplicates(db(), c.nric, c.account);
        EXPECT_EQ(summary(d), c.expected) << c.nric << "|" << c.account;
        EXPECT_EQ(d.found(), QString(c.expected) != ":") << c.nric << "|" << c.account;
    }
}

TEST_P(IdentityCheckTest, DuplicatesAreShownAndTheUserDecides)
{
    struct Case {
        BankIdentityEntry entry;
        int answer;   // -1 no question, 0 No, 1 Yes
        bool proceed;
        QString shownColumn;
    };
    const QList<Case> cases = {
        {{"S9999999Z", "999", "7171", "001"}, -1, true, ""},
        {{"S1234567A", "", "", ""}, 1, true, "NEW_IC"},
        {{"S1234567A", "", "", ""}, 0, false, "NEW_IC"},
        {{"", "222", "7171", ""}, 0, false, "BANK_AC_NO"},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        if (c.answer == 1)
            prompt.answerYes("Do you wish to proceed to populate the value onto the record?");
        else if (c.answer == 0)
            prompt.answerNo("Do you wish to proceed to populate the value onto the record?");
        QStringList shown;
        const bool proceed = CheckBankAndNric(db(), c.entry, prompt, [&](const IdentityDuplicates& d) {
            shown << d.column + ":" + QString::number(d.rows.size());
        });
        EXPECT_EQ(proceed, c.proceed) << c.entry.nric.toStdString();
        EXPECT_EQ(shown.isEmpty(), c.shownColumn.isEmpty());
        if (!shown.isEmpty()) {
            EXPECT_TRUE(shown.first().startsWith(c.shownColumn + ":")) << shown.first().toStdString();
        }
        EXPECT_EQ(prompt.texts().size(), c.answer < 0 ? 0 : 1);
        EXPECT_EQ(prompt.pendingAnswers(), 0);
    }
}

VELTO_DB_TEST_SUITE(IdentityCheckTest);
