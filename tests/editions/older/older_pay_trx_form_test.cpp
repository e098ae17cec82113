// The older build's pay-record window, offscreen on both engines: the CPF
// information button only for "F" and "T" companies, the NS button's two
// rows shown in the allowance grid, and the notice after a clear.

#include "editor_company.h"

#include "editions/older/ns_makeup_by_formula.h"
#include "editions/older/older_edition.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "platform/db/query.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace velto::test {
namespace {

using namespace payrun;

class OlderPayTrxFormTest : public EditorCompanyTest {
protected:
    PayRecordEditor& olderEditor()
    {
        PayRecordEditor& ed = openEditor();
        ed.setNsMakeUpPayStep([](EmployeeServices& env, const EmployeeInputs& in) { editions::older::NsMakeUpPayByFormula(env, in); });
        ed.setEditionVariants(editions::older::OlderPayRecordVariants());
        return ed;
    }
    static QString gridAmount(QTableWidget* grid, const char* code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == eq(code))
                return grid->item(r, 2)->text();
        return eq("none");
    }
};

TEST_P(OlderPayTrxFormTest, CpfInformationButtonAndNsRowsOnScreen)
{
    runApril({e1()}, {eq("E1")});
    for (const char* mode : {"S", "F"}) {
        co().setCompanyParameter(eq("IS_MALAYSIA_PAYROLL"), eq(mode));
        PayRecordEditor& ed = olderEditor();
        TFormPayTrx form(ed, prompt_);
        form.show();
        form.loadEmployee(eq("E1"));
        auto* cpfMax = form.findChild<QToolButton*>(eq("TransparentButton4"));
        ASSERT_NE(cpfMax, nullptr);
        EXPECT_EQ(cpfMax->isVisible(), QLatin1String(mode) == QLatin1String("F")) << mode;
    }

    // Two days of approved NS leave in April, NS formula 1 and the
    // allowance part's code: the button shows both rows in the grid.
    for (int day : {6, 7})
        db::Query::run(db(), eq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, "
                                "[YEAR], [MONTH], PERIOD, CYCLE) VALUES ('NSP', 'E1', :D, 7, 1, 0, 'Y', 'C', 2026, 4, "
                                "'202604', 'E')"),
                       {{eq("D"), QDate(2026, 4, day)}});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', '@$NSPCPF', 'NS CPF', 'A')"));
    db::Query::run(db(), eq("UPDATE ALLOWNCE SET IS_NSP='T' WHERE ALLOW_CODE='TRANS'"));
    co().setCompanyParameter(eq("NSP_FORMULA"), eq("1"));
    // Hired 15 January: the average is April's own transport of 100.00.
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE=:H WHERE EMP_NO='E1'"), {{eq("H"), QDate(2026, 1, 15)}});
    PayRecordEditor& ed = olderEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    prompt_.clear();
    QTest::mouseClick(form.findChild<QToolButton*>(eq("TransparentButton2")), Qt::LeftButton);
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    ASSERT_NE(grid, nullptr);
    // 2 x 3,000.00 / 22 = 272.73; 2 x 100.00 / 22 = 9.09.
    EXPECT_EQ(gridAmount(grid, "@$NSPCPF"), eq("9.09"));
    EXPECT_EQ(gridAmount(grid, "NSP"), eq("-281.82"));
}

TEST_P(OlderPayTrxFormTest, ClearingTellsThatTheSaveClears)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = olderEditor();
    ed.Load(eq("E1"));
    prompt_.clear();
    ed.ClearRecord();
    EXPECT_EQ(prompt_.texts(), QStringList{eq("Please click save button to clear record or cancel to restore back.")});
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E1'")), 0);
}

// The edition's own slot, as the program's "Modify Pay Record" runs it
// before the window opens: the older NS step and the CPF button's modes.
TEST_P(OlderPayTrxFormTest, EditionPreparesTheEditor)
{
    runApril({e1()}, {eq("E1")});
    co().setCompanyParameter(eq("IS_MALAYSIA_PAYROLL"), eq("S"));
    for (int day : {6, 7})
        db::Query::run(db(), eq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, "
                                "[YEAR], [MONTH], PERIOD, CYCLE) VALUES ('NSP', 'E1', :D, 7, 1, 0, 'Y', 'N', 2026, 4, "
                                "'202604', 'E')"),
                       {{eq("D"), QDate(2026, 4, day)}});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', '@$NSPCPF', 'NS CPF', 'A')"));
    co().setCompanyParameter(eq("NSP_FORMULA"), eq("3"));
    common::Session session;
    session.Db = &db();
    shell::CommandContext cc{session, db(), prompt_};
    const struct {
        const char* build;
        const editions::Edition& edition;
        bool cpfButton;
        const char* ns;
    } cases[] = {
        // No NS-flagged allowance: the older basic part alone, 2 x 3,000.00 / 30.
        {"older", editions::OlderEdition(), false, "-200.00"},
        // The main program's step: a male employee only; E1 has no sex.
        {"main", editions::MainEdition(), true, "none"},
    };
    for (const auto& c : cases) {
        PayRecordEditor& ed = openEditor();
        c.edition.preparePayRecordEditor(ed, cc);
        ed.Load(eq("E1"));
        EXPECT_EQ(ed.showsCpfInformation(), c.cpfButton) << c.build;
        ASSERT_TRUE(ed.ProrateAndTransfer()) << c.build;
        EXPECT_EQ(amountOf(ed, "NSP"), eq(c.ns)) << c.build;
        EXPECT_EQ(amountOf(ed, "@$NSPCPF"), eq("none")) << c.build;
        ed.Cancel();
    }
}

// The older editor keeps the check for employees excluded from payroll:
// an employee with STOP_IND "E" is told so and offered nothing.
TEST_P(OlderPayTrxFormTest, ExcludedEmployeeIsToldSo)
{
    QList<FixtureEmployee> staff = co().standardEmployees(4);
    runApril(staff, {eq("E1")});
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET STOP_IND = 'E' WHERE EMP_NO = 'E3'"));
    common::Session session;
    session.Db = &db();
    shell::CommandContext cc{session, db(), prompt_};
    PayRecordEditor& ed = openEditor();
    editions::OlderEdition().preparePayRecordEditor(ed, cc);
    ed.Load(eq("E3"));
    const EditorLoadStatus st = ed.NewRecordStatus();
    EXPECT_EQ(st.text, eq("Employee# E3 is excluded in the payroll processing!"));
    EXPECT_FALSE(st.askRecalculate);
    EXPECT_FALSE(st.askClear);
}

// The editor's own connection that cannot be made stops the command with
// the error (its boundary shows the message); no editor opens on a half
// set-up connection.
TEST(OlderPayTrxConnection, FailedEditorConnectionStopsWithTheError)
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->filePath(eq("company.db"));
    std::unique_ptr<db::Database> company = db::Database::openSqlite(path);
    dir.reset();   // the company's folder is gone: no second connection can open
    EXPECT_THROW(OpenEditorConnection(*company), std::exception);
}

} // namespace

VELTO_DB_TEST_SUITE(OlderPayTrxFormTest);

} // namespace velto::test
