// The lock windows offscreen, through their widgets, on both engines.

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrun/forms/TFormLock.h"
#include "payrun/forms/TFormLockCYCLE.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace lock_forms_test {

// Drives the two lock windows through their named child widgets and checks the database rows each
// action leaves behind. The fixture seeds lock parameters for two years and unlocked pay headers
// for two employees in two periods, so a test can tell which rows a save reaches. A test builds a
// window on the shared session and scripted prompt, clicks or closes it, then compares rows read
// back as plain text. The session must exist before a window is built and must go before the
// database does.
QString q(const char* text) { return QString::fromLatin1(text); }

class LockFormsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because db() is used below. createTables gets names only,
        // so the modules register their tables before it is called.
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        createTables({"PAYPARA1", "P_HTRX", "AUDITDET", "AUDITDTL", "EMPLOYEE", "EMPSERV"});
        // Both years start locked at 202404. The tests expect a save to change both rows, though
        // the edited period lies in 2024.
        for (const char* year : {"2024", "2025"})
            db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], [LOCK], LOCKPERIOD) VALUES (:Y, 'T', '202404')"),
                           {{q("Y"), q(year)}});
        // Four headers, all unlocked, in two periods: a save that locked more than the chosen
        // period would show up as extra rows in lockedHeaders().
        for (const char* period : {"202404", "202405"})
            for (const char* emp : {"E1", "E2"})
                db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ISLOCK) VALUES (:P, 'E', :E, :L)"),
                               {{q("P"), q(period)}, {q("E"), q(emp)}, {q("L"), false}});
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = q("U1");
        session_->EditCycle = q("E");
        session_->AuditFlag = q("T");
        session_->setPeriod(q("202405"));
    }
    void TearDown() override
    {
        // The session holds a raw pointer to the fixture's database, so it is released before the
        // base class tears that down.
        session_.reset();
        DbTest::TearDown();
    }

    // Turns each row into one string, its columns joined by a blank in SELECT order, as in "2024 T
    // 202405". The joined text does not show where one column ends.
    QStringList rows(const char* sql)
    {
        QStringList out;
        db::Query r(db(), q(sql));
        for (r.open(); !r.eof(); r.next()) {
            QStringList cols;
            for (int i = 0; i < r.columnCount(); ++i)
                cols << r.value(i).asString();
            out << cols.join(q(" "));
        }
        return out;
    }
    QStringList lockedHeaders()
    {
        QStringList out;
        // The flag is bound as a parameter, so the SQL text carries no boolean literal that one
        // engine might not accept.
        db::Query r(db(), q("SELECT PERIOD, EMPCODE FROM P_HTRX WHERE ISLOCK = :T ORDER BY PERIOD, EMPCODE"));
        r.bind(q("T"), true);
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("PERIOD")) + q(" ") + r.text(q("EMPCODE"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<common::Session> session_;
};

TEST_P(LockFormsTest, CloseButtonAuditsAndSavesTheChangedPeriod)
{
    TFormLock form(*session_, prompt_);
    form.show();
    auto* period = form.findChild<QComboBox*>(q("cbbPeriod"));
    auto* lock = form.findChild<QCheckBox*>(q("chkLock"));
    ASSERT_TRUE(period && lock);
    EXPECT_EQ(period->currentText(), q("202404"));
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(period->count(), 12);
    EXPECT_EQ(period->itemText(0), q("202401"));

    period->setCurrentIndex(4);   // 202405 from the list
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn1")), Qt::LeftButton);

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(prompt_.shown().isEmpty());
    // The button path writes one audit header, and one detail row with the old and the new period.
    EXPECT_EQ(rows("SELECT OPERATION, EMPCODE FROM AUDITDET"), QStringList{q("Lock Period Log in U1")});
    EXPECT_EQ(rows("SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL"), QStringList{q("LOCK_PERIOD 202404 202405")});
    EXPECT_EQ(rows("SELECT [YEAR], [LOCK], LOCKPERIOD FROM PAYPARA1 ORDER BY [YEAR]"),
              (QStringList{q("2024 T 202405"), q("2025 T 202405")}));
    // Only the headers of the new lock period become locked; those of 202404 keep the false they
    // were seeded with.
    EXPECT_EQ(lockedHeaders(), (QStringList{q("202405 E1"), q("202405 E2")}));
}

TEST_P(LockFormsTest, TitleBarCloseSavesWithoutAudit)
{
    TFormLock form(*session_, prompt_);
    form.show();
    form.findChild<QCheckBox*>(q("chkLock"))->setChecked(false);
    form.findChild<QComboBox*>(q("cbbPeriod"))->setEditText(q("202405"));
    form.close();
    EXPECT_FALSE(form.isVisible());
    // AuditFlag is still 'T' here, so it is the way of closing that leaves the audit out, not the
    // setting.
    EXPECT_TRUE(rows("SELECT OPERATION FROM AUDITDET").isEmpty());
    EXPECT_EQ(rows("SELECT [YEAR], [LOCK], LOCKPERIOD FROM PAYPARA1 ORDER BY [YEAR]"),
              (QStringList{q("2024 F 202405"), q("2025 F 202405")}));
    EXPECT_TRUE(lockedHeaders().isEmpty());
}

TEST_P(LockFormsTest, BlankLockPeriodKeepsTheWindowOpen)
{
    TFormLock form(*session_, prompt_);
    form.show();
    form.findChild<QComboBox*>(q("cbbPeriod"))->setEditText(QString());
    form.close();
    // The close is refused: the window stays visible, one message is shown and both parameter rows
    // keep 202404.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompt_.texts(), QStringList{q("Invalid blank Lock Period!")});
    EXPECT_EQ(rows("SELECT [YEAR], [LOCK], LOCKPERIOD FROM PAYPARA1 ORDER BY [YEAR]"),
              (QStringList{q("2024 T 202404"), q("2025 T 202404")}));

    // Unchanged values close without writing anything.
    TFormLock untouched(*session_, prompt_);
    // The blank text was never saved, so this second window starts from the seeded values.
    untouched.show();
    QTest::mouseClick(untouched.findChild<QPushButton*>(q("BitBtn1")), Qt::LeftButton);
    EXPECT_FALSE(untouched.isVisible());
    EXPECT_TRUE(rows("SELECT OPERATION FROM AUDITDET").isEmpty());
}

TEST_P(LockFormsTest, RecordLockWindowTicksAndSaves)
{
    // The names sort opposite to the codes, ALAN being E2 and BETTY E1, so the order check below
    // can tell a sort by name from one by code.
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'BETTY'), ('E2', 'ALAN')"));
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1'), ('E2', 'U1')"));
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK = :T WHERE EMPCODE = 'E1' AND PERIOD = '202405'"), {{q("T"), true}});

    TFormLockCYCLE form(*session_, prompt_);
    form.show();
    auto* grid = form.findChild<QTableWidget*>(q("wwDBGrid1"));
    auto* cycles = form.findChild<QComboBox*>(q("cbb1"));
    ASSERT_TRUE(grid && cycles);
    EXPECT_EQ(cycles->currentText(), q("End Month"));
    EXPECT_EQ(cycles->count(), 9);
    EXPECT_EQ(form.listed(), (QStringList{q("E2"), q("E1")}));   // by name
    EXPECT_EQ(form.ticked(), QStringList{q("E1")});
    EXPECT_EQ(grid->item(0, 0)->text(), q("ALAN"));

    // Another cycle has no headers: an empty list.
    cycles->setCurrentIndex(0);
    // The test calls OpenQuery itself after each change of cycle, so the list checked next belongs
    // to the new selection.
    form.OpenQuery();
    EXPECT_EQ(grid->rowCount(), 0);
    cycles->setCurrentIndex(1);
    form.OpenQuery();

    // Row 1 is E1, locked so far, and row 0 is E2. Swapping the ticks shows that one save both
    // clears and sets locks.
    form.setTicked(1, false);
    form.setTicked(0, true);
    QTest::mouseClick(form.findChild<QPushButton*>(q("btn1")), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{q("-Update completed-")});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(lockedHeaders(), QStringList{q("202405 E2")});

    TFormLockCYCLE again(*session_, prompt_);
    // This window is never shown, so ticking all rows with btn2 and clearing them with btn3 must
    // work without a show event.
    QTest::mouseClick(again.findChild<QPushButton*>(q("btn2")), Qt::LeftButton);
    EXPECT_EQ(again.ticked(), (QStringList{q("E2"), q("E1")}));
    QTest::mouseClick(again.findChild<QPushButton*>(q("btn3")), Qt::LeftButton);
    EXPECT_TRUE(again.ticked().isEmpty());
}

// TEST_P only defines the cases; they run once the suite is instantiated for the engines.
VELTO_DB_TEST_SUITE(LockFormsTest);

} // namespace lock_forms_test
