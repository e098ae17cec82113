// The older build's employee form: the career audit names neither the
// progression date nor, under "CAREER", a new row's effective date; the
// statutory page has no NRIC check-digit override.

#include "editions/older/older_edition.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/change_audit.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/forms/employee_page.h"
#include "employee/pay_group_calendar.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "pay_company.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"
#include "support/cramped_widgets.h"
#include "support/ui_wait.h"
#include "common/commands/forms/command_table.h"
#include "common/session/session.h"

#include <QCheckBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

// Compares the older edition's employee form with its expected audit rows and, for the statutory
// page, with the main edition. The audit test passes old and new field maps to EmployeeChangeAudit
// and reads the USERAUDIT rows back as Line values. The form test opens the real form once per
// edition, inspects it from a callback while it is shown and checks the collected results after it
// closes. Both work on the database and the employee E1 prepared in SetUp.
QString q(const char* text) { return QString::fromLatin1(text); }

struct Line {
    QString op, table, field, oldValue, newValue;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line;
// without it a failed comparison would print raw bytes.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << (l.op + "|" + l.table + "|" + l.field + "|" + l.oldValue + "|" + l.newValue).toStdString();
}

class OlderEmployeeTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The table definitions are registered before createTables, which is given names only.
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        dbupgrade::registerTables();
        payengine::registerTables();
        shell::registerTables();
        createTables({"EMPLOYEE", "USERAUDIT"});
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'TAN AH KOW')"));
    }
    // Reading also empties USERAUDIT, so each call returns just the rows written since the last
    // one. A second call in a row gives an empty list, so keep the result if it is needed twice.
    QList<Line> lines()
    {
        QList<Line> out;
        db::Query r(db(), q("SELECT * FROM USERAUDIT ORDER BY ID"));
        for (r.open(); !r.eof(); r.next())
            out << Line{r.text(q("OPERATION")), r.text(q("TABLE_NAME")), r.text(q("FIELD_NAME")), r.text(q("OLD_VALUE")),
                        r.text(q("NEW_VALUE"))};
        db::Query::run(db(), q("DELETE FROM USERAUDIT"));
        return out;
    }
    // The date rule is taken from the edition's own form variant, so the test follows what the
    // edition really sets and not a copy of it.
    ChangeAuditContext older(bool auditMode) const
    {
        ChangeAuditContext c{q("ADMIN"), auditMode};
        c.careerDates = editions::older::OlderEmployeeFormVariant().careerAuditDates;
        return c;
    }
};

TEST_P(OlderEmployeeTest, CareerAuditLinesOfTheOlderForm)
{
    // 210000 cents is 2,100.00, which the audit writes as "2100". On a new row the old salary
    // reads "0.00", but the old percentage and date are blank.
    const EmployeeFields row{{q("NEW_SALARY"), Money::fromCents(210000)}, {q("PERCENT"), Money::fromUnits(100)},
                             {q("PAY_EFFECTIVE_DATE"), QDate(2024, 7, 1)}, {q("PROGRESSION_DATE"), QDate(2024, 6, 15)}};
    // With the audit mode on, the effective date appears under "SALARY" but not under "CAREER",
    // and the progression date under neither.
    EmployeeChangeAudit(db(), older(true)).careerChanges(q("E1"), RowChange::Add, {}, row);
    EXPECT_EQ(lines(), (QList<Line>{{q("NEW"), q("CAREER"), q("NEW_SALARY"), q("0.00"), q("2100")},
                                    {q("NEW"), q("CAREER"), q("PERCENT"), q(""), q("100")},
                                    {q("NEW"), q("SALARY"), q("NEW_SALARY"), q("0.00"), q("2100")},
                                    {q("NEW"), q("SALARY"), q("PAY_EFFECTIVE_DATE"), q(""), q("01/07/2024")}}));

    // Without the audit mode a new row writes the two "CAREER" lines only.
    EmployeeChangeAudit(db(), older(false)).careerChanges(q("E1"), RowChange::Add, {}, row);
    EXPECT_EQ(lines().size(), 2);

    // An edit of the progression date alone writes nothing.
    EmployeeFields moved = row;
    moved[q("PROGRESSION_DATE")] = QDate(2024, 8, 1);
    // The audit mode is on here, so the silence is due to the field and not to the mode.
    EmployeeChangeAudit(db(), older(true)).careerChanges(q("E1"), RowChange::Edit, row, moved);
    EXPECT_TRUE(lines().isEmpty());

    EmployeeFields changed = row;
    changed[q("PAY_EFFECTIVE_DATE")] = QDate(2024, 9, 1);
    // An edit does name the effective date under "CAREER", unlike a new row, and with the audit
    // mode off there is no "SALARY" copy.
    EmployeeChangeAudit(db(), older(false)).careerChanges(q("E1"), RowChange::Edit, row, changed);
    EXPECT_EQ(lines(), (QList<Line>{{q("CHANGE"), q("CAREER"), q("PAY_EFFECTIVE_DATE"), q("01/07/2024"), q("01/09/2024")}}));

    // The same row is passed as old and new, yet the new values come out blank because the
    // operation is a delete. PERCENT gets no line, though the row holds 100.
    EmployeeChangeAudit(db(), older(true)).careerChanges(q("E1"), RowChange::Delete, row, row);
    EXPECT_EQ(lines(), (QList<Line>{{q("DELETE"), q("CAREER"), q("NEW_SALARY"), q("2100"), q("")},
                                    {q("DELETE"), q("CAREER"), q("PAY_EFFECTIVE_DATE"), q("01/07/2024"), q("")},
                                    {q("DELETE"), q("SALARY"), q("NEW_SALARY"), q("2100"), q("")},
                                    {q("DELETE"), q("SALARY"), q("PAY_EFFECTIVE_DATE"), q("01/07/2024"), q("")}}));
}

// The forms of both builds, offscreen: the older statutory page has no
// check-digit override box.
TEST_P(OlderEmployeeTest, StatutoryPageWithoutCheckDigitOverride)
{
    test::PayCompany co(db(), 2026);
    leave::registerTables();
    for (const char* t : {"EMPLOYMT", "EMPMISC", "EMPMISC3", "EMPSERV", "EMP_OTH", "EMP_BNK", "OTH_EMP_BNK", "COSTCTR",
                          "INTPASS", "PASSSAVE", "SETUP", "EMAIL_PASS", "AUDITDTL", "CODE", "PASSTBL", "LEAVESET",
                          "RTABLE", "FIELDSETUP", "TEMPPAYGROUP", "PUBLIC"})
        if (!db().tableExists(QLatin1String(t)))
            createTables({t});
    SetupPayGroupCalendar calendar(db());
    ui::ScriptedPrompt prompt;
    EmployeeFormContext ctx;
    ctx.user.userId = q("CLERK");
    ctx.user.hideWage = q("N");
    ctx.period.editPeriod = q("202604");
    ctx.period.periodYear = q("2026");
    ctx.period.periodMonth = 4;
    ctx.period.companyCode = q("ACME");
    ctx.formState = q("NORMAL");

    // Each program's employee command opens the form through its edition.
    common::Session session;
    session.Db = &db();
    shell::CommandContext cc{session, db(), prompt};
    const struct {
        const char* build;
        const editions::Edition& edition;
        bool box;
    } cases[] = {{"main", editions::MainEdition(), true}, {"older", editions::OlderEdition(), false}};
    for (const auto& c : cases) {
        // The starting values make the checks fail if the callback never reads the form: found is
        // false, and checked is true where false is expected.
        bool found = false, visible = false, checked = true;
        QStringList faults;
        // The callback is set up before runEmployeeForm, as the locals it fills are read as soon
        // as that call returns.
        test::whenShown([] { return test::shownTopLevel<TFormEmployee>() != nullptr; }, [&] {
            TFormEmployee* form = test::shownTopLevel<TFormEmployee>();
            QCheckBox* box = form->findChild<QCheckBox*>(q("CheckBoxOverwriteIC"));
            QWidget* page = form->findChild<QWidget*>(q("EmpFundPage"));
            // The box must exist in both builds; the older one hides it and does not leave it out.
            found = box && page;
            if (found) {
                // isVisibleTo(page) tells whether the box would show once its page is shown, so
                // the answer does not depend on the current tab. Plain isVisible() would be false
                // on a page behind another.
                visible = box->isVisibleTo(page);
                checked = box->isChecked();
            }
            // Each page readable at the size the form opens at.
            for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
                // A tab widget nested in a page is checked only if that page is showing when the
                // loop reaches it.
                if (!tabs->isVisible())
                    continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                        continue;
                    // The page is brought to the front first so that its widgets are on show when
                    // they are examined.
                    tabs->setCurrentIndex(i);
                    for (const QString& f : test::crampedWidgets(form))
                        faults << tabs->tabText(i) + q(": ") + f;
                }
            }
            form->close();
        });
        editions::EmployeeFormRequest request{cc, ctx};
        request.calendar = &calendar;
        c.edition.runEmployeeForm(request);
        // Stops here when the box or page was not found, since visible and checked would then hold
        // only their starting values.
        ASSERT_TRUE(found) << c.build;
        EXPECT_EQ(visible, c.box) << c.build;
        // This matters for the older build too, where a ticked box would be out of the user's
        // sight.
        EXPECT_FALSE(checked) << c.build;
        EXPECT_TRUE(faults.isEmpty()) << c.build << " " << faults.join(q("\n")).toStdString();
    }
}

} // namespace

// TEST_P bodies run only through an instantiation of their suite, so the tests above depend on
// this line.
VELTO_DB_TEST_SUITE(OlderEmployeeTest);
