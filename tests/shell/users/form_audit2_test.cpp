/*
 * Opens TFormAudit2 on a small action log and works its controls by object name, with clicks, keys
 * and scripted prompt answers. The first test follows listing, filters and preview; the second
 * unlocks the purge, runs it and checks the tables behind the form. The form takes its current day
 * from the options, which fixes both the month listed at the start and the purge code that is
 * accepted. Answers must be queued before the key or click that asks for them.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "shell/audit/forms/TFormAudit2.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::shell;

namespace {

class FormAudit2Test : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        session().UserId = "U1";
        addEmployee({"E1", "Tan Ah Kow", "D1", "F"}, {"U1"});
        db::Query::run(db(), "INSERT INTO PASS (ID) VALUES ('A1'), ('U1')");
        // Two lines fall in May and one in April, so the opening list has two rows, and a purge of
        // that list has one line to spare.
        line("U1", "E1", "Modify Employee", QDate(2024, 5, 2), "BASIC", "1000", "1200");
        line("U1", "", "Login", QDate(2024, 5, 3), nullptr, nullptr, nullptr);
        line("U1", "E1", "Last month", QDate(2024, 4, 3), "BASIC", "1", "2");
    }

    // Without a field name no detail line is written, and the old and new values are ignored.
    // Otherwise the detail is tied to the action just inserted through the highest TRNNO.
    void line(const char* user, const char* emp, const char* op, QDate d, const char* f, const char* o, const char* n)
    {
        db::Query::run(db(), "INSERT INTO AUDITDET (USERID, [DATE], [TIME], EMPCODE, OPERATION) VALUES (:U, :D, :T, :E, :O)",
                       {{"U", user}, {"D", d}, {"T", QTime(9, 0)}, {"E", emp}, {"O", op}});
        if (f)
            db::Query::run(db(), "INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE) VALUES (:T, :F, :O, :N)",
                           {{"T", count("SELECT MAX(TRNNO) FROM AUDITDET")}, {"F", f}, {"O", o}, {"N", n}});
    }

    std::unique_ptr<TFormAudit2> open()
    {
        AuditTrailScreenOptions o;
        o.purgeWord = "harbour";
        o.guardMenuKey = "AUDITTRAIL";
        // With 20 May as today, the listing starts on 1 May and stays the same whenever the test
        // runs.
        o.today = QDate(2024, 5, 20);
        return std::make_unique<TFormAudit2>(db(), session(), prompt(), o);
    }
};

TEST_P(FormAudit2Test, ListsThisMonthAndShowsTheSelectedLinesFields)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Audit Trail Dialog"));
    EXPECT_EQ(form->findChild<QDateEdit*>("DateFrom")->date(), QDate(2024, 5, 1));
    auto* grid = form->findChild<QTableWidget*>("GridAudit");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("Modify Employee"));
    auto* details = form->findChild<QTableWidget*>("GridDetails");
    // Nothing has been clicked yet: the first line is already selected on opening, and its BASIC
    // change from 1000 to 1200 is shown.
    ASSERT_EQ(details->rowCount(), 1);
    EXPECT_EQ(details->item(0, 1)->text(), QStringLiteral("1000"));
    EXPECT_TRUE(form->findChild<QPushButton*>("BtnClearAudit")->isHidden());
    EXPECT_TRUE(form->findChild<QCheckBox*>("ChkExportXls")->isHidden());

    form->findChild<QCheckBox*>("ChkExcludeLogin")->setChecked(true);
    QTest::mouseClick(form->findChild<QPushButton*>("BtnApply"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 1);

    // DateFrom is still 1 May, so 1 April as the end turns the range round.
    form->findChild<QDateEdit*>("DateTo")->setDate(QDate(2024, 4, 1));
    QTest::mouseClick(form->findChild<QPushButton*>("BtnApply"), Qt::LeftButton);
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Invalid Date Range "));
    EXPECT_EQ(grid->rowCount(), 1);   // the previous listing stays

    report::Document shown;
    // The hook has to be in place before BtnPreview is clicked, since it catches the report that
    // the test reads.
    form->showReport = [&](const report::Document& d) { shown = d; };
    form->findChild<QDateEdit*>("DateTo")->setDate(QDate(2024, 5, 20));
    QTest::mouseClick(form->findChild<QPushButton*>("BtnPreview"), Qt::LeftButton);
    EXPECT_EQ(shown.name, QStringLiteral("AUDIT TRAIL REPORT"));
    // ChkExcludeLogin is still ticked, so the preview leaves Login out just as the grid does.
    EXPECT_EQ(shown.textsOf("OPERATION"), QStringList{"Modify Employee"});
}

TEST_P(FormAudit2Test, TheDaysCodeUnlocksThePurge)
{
    auto form = open();
    // F10 asks for the code. A wrong answer, or one made for another day, leaves the button
    // hidden, and the user may try again.
    prompt().answerText(QStringLiteral("WRONG"));
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(form->findChild<QPushButton*>("BtnClearAudit")->isHidden());
    prompt().answerText(ActionAuditTrail::purgeCode(QDate(2024, 5, 19), "harbour"));   // yesterday's
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(form->findChild<QPushButton*>("BtnClearAudit")->isHidden());
    prompt().answerText(ActionAuditTrail::purgeCode(QDate(2024, 5, 20), "harbour"));
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->findChild<QPushButton*>("BtnClearAudit")->isHidden());

    // The purge asks twice, and both answers are scripted before the click.
    prompt().answerYes("Clear Audit record ?");
    prompt().answerYes("Warning");
    form->findChild<QPushButton*>("BtnClearAudit")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION IN ('Modify Employee', 'Login')"), 0);
    // The detail lines have to go with their actions; none may be left pointing to a TRNNO that no
    // longer exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDTL WHERE TRNNO NOT IN (SELECT TRNNO FROM AUDITDET)"), 0);
    // The April line lies outside the listed dates and survives the purge.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Last month'"), 1);
    // The purge logged itself (dated today, outside this listing), and the
    // listing was read again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION LIKE 'Clear Audit record : 2 lines%'"), 1);
    EXPECT_EQ(form->findChild<QTableWidget*>("GridAudit")->rowCount(), 0);
}

VELTO_DB_TEST_SUITE(FormAudit2Test);

} // namespace
