// The retirement age of all current employees, through the form.
#include "common/forms/TFormGlobalUtil.h"
#include "common/records/retirement_age.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(RetirementAgeDate, DayBeforeTheBirthday)
{
    EXPECT_EQ(common::RetirementAgeDate(QDate(1964, 2, 29), 63), QDate(2027, 2, 27));
    EXPECT_EQ(common::RetirementAgeDate(QDate(1960, 3, 1), 63), QDate(2023, 2, 28));
    EXPECT_EQ(common::RetirementAgeDate(QDate(1961, 1, 1), 63), QDate(2023, 12, 31));
}

// The statutory age by date: 63 from 1 July 2022, 64 from 1 July 2026.
TEST(RetirementAgeDate, StatutoryAgeOfTheDate)
{
    struct Row {
        QDate date;
        int age;
        QDate from;
        int earlier;
    };
    for (const Row& r : {Row{QDate(2022, 6, 30), 62, QDate(2012, 1, 1), 62}, Row{QDate(2022, 7, 1), 63, QDate(2022, 7, 1), 62},
                         Row{QDate(2026, 6, 30), 63, QDate(2022, 7, 1), 62}, Row{QDate(2026, 7, 1), 64, QDate(2026, 7, 1), 63},
                         Row{QDate(2026, 12, 27), 64, QDate(2026, 7, 1), 63}}) {
        SCOPED_TRACE(r.date.toString(Qt::ISODate).toStdString());
        const common::StatutoryRetirement s = common::StatutoryRetirementOn(r.date);
        EXPECT_EQ(s.age, r.age);
        EXPECT_EQ(s.from, r.from);
        EXPECT_EQ(s.earlierAge, r.earlier);
    }
}

class RetirementAgeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE", "PAYPARA1", "AUDITDET", "AUDITDTL"});
        session_.Db = &db();
        session_.UserId = QStringLiteral("HR1");
        for (const char* y : {"2024", "2025"})
            db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, RETIRE_AGE) VALUES (:Y, 62)"),
                           {{QStringLiteral("Y"), QLatin1String(y)}});
    }

    void TearDown() override
    {
        // The session's audit cursors hold statements of the test database,
        // which the fixture closes: they go first.
        session_.closeDataSets();
        DbTest::TearDown();
    }

    void addEmployee(const char* no, QDate dob, QDate retireDate, QDate termination)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, RETIRE_AGE, RETIRE_AGE_DATE, TERMINATION_DATE) "
                                      "VALUES (:E, :D, 62, :R, :T)"),
                       {{QStringLiteral("E"), QLatin1String(no)},
                        {QStringLiteral("D"), dob},
                        {QStringLiteral("R"), retireDate},
                        {QStringLiteral("T"), termination}});
    }

    common::Session session_;
};

// On 27 December 2026 the age is 64. Only employees whose date that moves
// are changed: a date already right stays (and is not audited), and an
// employee who reached 63 before 1 July 2026 keeps the date he retired on.
TEST_P(RetirementAgeTest, CurrentEmployeesGetTheAgeOfTheDayWhereItMovesTheirDate)
{
    addEmployee("E1", QDate(1964, 2, 29), QDate(2026, 2, 27), QDate());
    addEmployee("E2", QDate(1970, 5, 10), QDate(2034, 5, 9), QDate());       // already right: no audit row
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET RETIRE_AGE = 64 WHERE EMP_NO = 'E2'"));
    addEmployee("E3", QDate(1965, 7, 1), QDate(2027, 6, 30), QDate(2024, 1, 31));   // gone: untouched
    addEmployee("E4", QDate(1963, 3, 1), QDate(2026, 2, 28), QDate());       // 63 on 1 March 2026: retired at 63
    addEmployee("E5", QDate(1963, 7, 1), QDate(2026, 6, 30), QDate());       // 63 on 1 July 2026: the new age is his
    ui::ScriptedPrompt prompt;
    common::TFormGlobalUtil form(session_, prompt, nullptr, QDate(2026, 12, 27));
    form.show();
    EXPECT_EQ(form.confirmBox()->text(), QStringLiteral("Confirm to update the retired age of 64?"));

    // Not confirmed: nothing happens.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_TRUE(form.memo()->toPlainText().isEmpty());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT RETIRE_AGE FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asInt(), 62);

    form.confirmBox()->setChecked(true);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(form.memo()->toPlainText(),
              QStringLiteral("Updating Employee :E1\nUpdating Employee :E5\n- completed -"));
    struct Row {
        const char* no;
        int age;
        QDate date;
    };
    for (const Row& r : {Row{"E1", 64, QDate(2028, 2, 28)}, Row{"E2", 64, QDate(2034, 5, 9)},
                         Row{"E3", 62, QDate(2027, 6, 30)}, Row{"E4", 62, QDate(2026, 2, 28)},
                         Row{"E5", 64, QDate(2027, 6, 30)}}) {
        SCOPED_TRACE(r.no);
        db::Query q(db(), QStringLiteral("SELECT RETIRE_AGE, RETIRE_AGE_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
        q.bind(QStringLiteral("E"), QLatin1String(r.no));
        q.open();
        EXPECT_EQ(q.integer(QStringLiteral("RETIRE_AGE")), r.age);
        EXPECT_EQ(q.date(QStringLiteral("RETIRE_AGE_DATE")), r.date);
    }
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE RETIRE_AGE = 64")).asInt(), 2);
    // One audit entry each for E1 and E5, with the old and the new date.
    db::Query audit(db(), QStringLiteral("SELECT d.EMPCODE, d.OPERATION, l.FIELD, l.OLD_VALUE, l.NEW_VALUE "
                                         "FROM AUDITDET d JOIN AUDITDTL l ON l.TRNNO = d.TRNNO ORDER BY d.EMPCODE"));
    QStringList rows;
    for (audit.open(); !audit.eof(); audit.next())
        rows << QStringList{audit.text(QStringLiteral("EMPCODE")), audit.text(QStringLiteral("OPERATION")),
                            audit.text(QStringLiteral("FIELD")), audit.text(QStringLiteral("OLD_VALUE")),
                            audit.text(QStringLiteral("NEW_VALUE"))}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("E1|Change Retired Age|RETIRE_AGE_DATE|27/02/2026|28/02/2028"),
                                 QStringLiteral("E5|Change Retired Age|RETIRE_AGE_DATE|30/06/2026|30/06/2027")}));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // Run again on the same day: nothing left to move.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(form.memo()->toPlainText(), QStringLiteral("- completed -"));
}

VELTO_DB_TEST_SUITE(RetirementAgeTest);

} // namespace
} // namespace velto::test
