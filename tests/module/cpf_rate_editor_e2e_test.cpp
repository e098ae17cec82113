// A rate changed in the CPF rate editor of the current year is what the next
// pay run pays: a company made by the program's own company creation, given
// its payroll (the pay group of the year, the year's CPF rates from the new
// year's rate set, employees) by the program's services, paid, its rate
// changed through the editor's widgets and paid again, on both engines.

#include "demo_company.h"
#include "shell/company/company_fixture.h"

#include "employee/employee_store.h"
#include "module/module_context.h"
#include "module/statutory/forms/TFormSCPF2016.h"
#include "module/statutory/forms/statutory_openers.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/cpf_rates.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class CpfRateEditorEndToEndTest : public CompanyDbTest {
protected:
    app::DemoPayLine pay(db::Database& company, const QString& period, const QString& empNo)
    {
        ui::ScriptedPrompt quiet;
        ui::CountingProgress progress;
        for (const app::DemoPayLine& line : app::PayDemoMonth(company, period, q("MASTER"), quiet, progress))
            if (line.empNo == empNo)
                return line;
        ADD_FAILURE() << "no pay line of " << empNo.toStdString();
        return {};
    }
};

TEST_P(CpfRateEditorEndToEndTest, RateChangedInTheEditorIsPaidInTheNextRun)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    // February 2026 paid, March the month of the test.
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(*company, months, q("MASTER"));

    // D001 (born April 1988, 3,200.00 a month and transport 200.00) as a
    // non-pensionable public servant, whose rates the editor may change.
    employee::EmployeeSession session;
    session.userId = q("MASTER");
    session.loginPeriod = months.demoPeriod;
    employee::EmployeeStore store(*company, session);
    store.save(q("D001"), {{q("FUND_LEVY"), q("NPE")}});

    // CPF wage 3,400.00 at 37 %: 1,258.00; the employee's 20 % is 680.00,
    // the employer pays the other 578.00.
    const app::DemoPayLine before = pay(*company, months.demoPeriod, q("D001"));
    EXPECT_EQ(before.gross, m("3400.00"));
    EXPECT_EQ(before.cpfEmployee, m("680.00"));
    EXPECT_EQ(before.cpfEmployer, m("578.00"));

    // The row the run reads for D001's age, changed in the editor: the
    // employer's share of the ordinary wages from 17 to 18 %.
    const std::optional<statutory::CpfRateRow> row =
        statutory::FindCpfRateRowFor(*company, q("CPFNEW2"), 2026, q("NPE"), 37.9);
    ASSERT_TRUE(row);
    ui::CountingProgress progress;
    module::ModuleRequest request;
    request.formCode = q("CPF");
    request.userId = q("MASTER");
    request.year = 2026;
    request.month = 3;
    request.period = 202603;
    module::ModuleContext ctx(*company, prompt, progress, request);
    bool saved = false;
    module::OpenCpfRateEditor(ctx, [&](QDialog& d) {
        auto& form = dynamic_cast<module::CpfRateFormBase&>(d);
        form.show();
        int index = -1;
        for (int i = 0; i < form.editor().rows().size(); ++i)
            if (form.editor().rows()[i].category() == q("NPE")
                && form.editor().rows()[i].text(q("CPF_AGE_TYPE")) == row->ageType)
                index = i;
        ASSERT_GE(index, 0);
        auto* lookup = form.findChild<QComboBox*>(q("wwDBLookupCombo1"));
        lookup->setCurrentIndex(index);
        emit lookup->activated(index);
        auto* rate = form.findChild<QLineEdit*>(q("DBEditS5_ER_OW"));
        ASSERT_EQ(rate->text(), q("17.0000"));
        rate->selectAll();
        QTest::keyClicks(rate, q("18"));
        QTest::mouseClick(form.findChild<QPushButton*>(q("btnPost")), Qt::LeftButton);
        saved = !form.editingRate();
        QTest::mouseClick(form.findChild<QPushButton*>(q("BtnClose")), Qt::LeftButton);
    });
    ASSERT_TRUE(saved) << prompt.texts().join(q(" | ")).toStdString();

    // 38 % of 3,400.00 is 1,292.00: the employee's share stays 680.00, the
    // employer's becomes 612.00.
    const app::DemoPayLine after = pay(*company, months.demoPeriod, q("D001"));
    EXPECT_EQ(after.cpfEmployee, m("680.00"));
    EXPECT_EQ(after.cpfEmployer, m("612.00"));
    EXPECT_EQ(after.nett, before.nett);
}

VELTO_DB_TEST_SUITE(CpfRateEditorEndToEndTest);

} // namespace
} // namespace velto::test
