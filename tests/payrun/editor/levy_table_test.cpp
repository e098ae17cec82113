// A levy added as one row of the levy table, with the header column it
// writes declared by the test: the run computes it only in its run codes
// and writes it to the record's header, the pay-record editor recomputes
// and shows it (its box on the window included) and keeps an amount typed
// in its box when the CPF is changed by hand.

#include "editor_company.h"

#include "common/values/rounding.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "payengine/levies.h"
#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QLineEdit>

namespace velto::test {
namespace {

using namespace payrun;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// Half a percent of the run's basic.
Levy testLevy(RunCodes codes, std::vector<const char*> notTypedIn = {})
{
    Levy levy;
    levy.code = eq("TESTLV");
    levy.headerColumn = eq("TEST_LEVY");
    levy.runCodes = std::move(codes);
    levy.compute = [](const RunContext&, EmployeeServices&, const EmployeeInputs&, StatutorySteps&, const LevyGroups& pay) {
        return common::RoundDec(2, pay.totals.RunBasic.div(qint64(200)));
    };
    levy.notTypedIn = std::move(notTypedIn);
    return levy;
}

class LevyTableTest : public EditorCompanyTest {
protected:
    void SetUp() override
    {
        EditorCompanyTest::SetUp();
        db().addColumn(eq("P_HTRX"), db::ColumnDef("TEST_LEVY", '$'));
    }
    db::Value storedLevy() { return db::Query::scalar(db(), eq("SELECT TEST_LEVY FROM P_HTRX WHERE EMPCODE='E1'")); }
    // April's end-of-month run of E1 again.
    void rerunApril()
    {
        db::Query::run(db(), eq("DELETE FROM P_HTRX"));
        PayRunOptions o;
        o.period = eq("202604");
        o.runCode = eq("E");
        o.runYear = 2026;
        o.processDescription = eq(" - [Process :  ]");
        o.employeeCodes = {eq("E1")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        ASSERT_EQ(runPayroll(db(), session_, o, steps.steps(), prompt_, progress).processed, 1);
    }
};

TEST_P(LevyTableTest, LevyRowIsComputedWrittenAndShownOnlyInItsRunCodes)
{
    struct Case {
        const char* name;
        RunCodes codes;
        const char* expected; // nullptr: not computed, the column as the run leaves it without the row
    } cases[] = {
        {"end of month", {{"E"}}, "15.00"},
        {"with other codes", {{"M", "E", "C"}}, "15.00"},
        {"every run", {{}, false, true}, "15.00"},
        {"mid-month and off-cycle", {{"M", "C", "D", "S", "B"}}, nullptr},
        {"weekly", {{}, true}, nullptr},
    };
    // Without the row the run leaves the column as the header's insert made it.
    runApril({e1()}, {eq("E1")});
    const auto text = [](const db::Value& v) { return v.isNull() ? eq("none") : v.asMoney().toString(2); };
    const QString untouched = text(storedLevy());
    EXPECT_NE(untouched, eq("15.00"));
    const Money sdf = stored("SELECT SDF FROM P_HTRX WHERE EMPCODE=:E");
    const Money cpf = stored("SELECT CPFEMPEE FROM P_HTRX WHERE EMPCODE=:E");
    const Money nett = stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevyRegistration added(testLevy(c.codes));
        rerunApril();
        const QString expected = c.expected ? eq(c.expected) : untouched;
        EXPECT_EQ(text(storedLevy()), expected);
        // The rest of the record is as the run writes it without the row.
        EXPECT_EQ(stored("SELECT SDF FROM P_HTRX WHERE EMPCODE=:E"), sdf);
        EXPECT_EQ(stored("SELECT CPFEMPEE FROM P_HTRX WHERE EMPCODE=:E"), cpf);
        EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), nett);
        // The editor recomputes it on a record that lost it (and leaves it
        // alone outside its run codes), the save writes it and its box on
        // the window shows it.
        db::Query::run(db(), eq("UPDATE P_HTRX SET TEST_LEVY=3.21"));
        const QString kept = c.expected ? eq(c.expected) : eq("3.21");
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        ed.Recalculate();
        EXPECT_EQ(text(ed.headerValue(eq("TEST_LEVY"))), kept);
        EXPECT_TRUE(PayRecordEditor::cpfBoxColumns().contains(eq("TEST_LEVY")));
        ASSERT_TRUE(ed.Save());
        EXPECT_EQ(text(storedLevy()), kept);
        TFormPayTrx form(ed, prompt_);
        form.loadEmployee(eq("E1"));
        auto* box = form.findChild<QLineEdit*>(eq("dbedtTEST_LEVY"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), kept);
    }
}

// With the CPF changed by hand, the levy's box opens after a recalculation
// except in the runs its row keeps closed, and a typed amount is kept by the
// save's recalculation and audited like the CPF figures.
TEST_P(LevyTableTest, TypedLevyIsKeptAndAuditedWhereItsRowLetsItBeTyped)
{
    {
        const LevyRegistration closed(testLevy({{"E"}}, {"E"}));
        runApril({e1()}, {eq("E1")});
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET IS_CHG_FUND='T' WHERE EMP_NO='E1'"));
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        ed.Recalculate();
        ASSERT_TRUE(ed.cpfBoxOpen());
        EXPECT_TRUE(ed.cpfBoxFieldOpen(eq("SDF")));
        EXPECT_FALSE(ed.cpfBoxFieldOpen(eq("TEST_LEVY")));
        EXPECT_THROW(ed.SetCpfBoxValue(eq("TEST_LEVY"), m("7.77")), EditorRefused);
    }
    const LevyRegistration open(testLevy({{"E"}}));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.Recalculate();
    ASSERT_TRUE(ed.cpfBoxFieldOpen(eq("TEST_LEVY")));
    ed.SetCpfBoxValue(eq("TEST_LEVY"), m("7.774"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(storedLevy().asMoney().toString(2), eq("7.77"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='TEST_LEVY' AND OLD_VALUE='15.00' AND NEW_VALUE='7.77'")), 1);
    // With the box shut again a recalculation computes it.
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("TEST_LEVY")).asMoney().toString(2), eq("15.00"));
}

VELTO_DB_TEST_SUITE(LevyTableTest);

} // namespace
} // namespace velto::test
