// A claim scheme made in the claim set-up is what the next claim is paid
// by: a company made by the program's own company creation, given its
// payroll and employees by the program's services, its scheme and codes
// made through the set-up form's widgets, and claims entered through the
// claim service, on both engines.

#include "demo_company.h"
#include "shell/company/company_fixture.h"

#include "claims/claim_service.h"
#include "employee/employee_store.h"
#include "module/maintenance/forms/THClaimSetup.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/module_context.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/TFormCode.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class ClaimSetupEndToEndTest : public CompanyDbTest {};

TEST_P(ClaimSetupEndToEndTest, SchemeMadeInTheSetUpPaysTheNextClaims)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(*company, months, q("MASTER"));
    {
        employee::EmployeeSession session;
        session.userId = q("MASTER");
        session.loginPeriod = months.demoPeriod;
        employee::EmployeeStore store(*company, session);
        store.save(q("D001"), {{q("BENEFIT_SCHEME"), q("GOLD")}});
    }
    // The new company has neither the scheme nor the claim code (only the
    // scheme "NONE" of the employee form's default).
    ASSERT_EQ(db::Query::scalar(*company, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY IN ('BEN', 'MED') AND [CODE] <> 'NONE'")).asInt(), 0);

    ui::CountingProgress progress;
    module::ModuleRequest request;
    request.formCode = q("CLAIMSETUP");
    request.userId = q("MASTER");
    request.year = 2026;
    request.month = 3;
    request.period = 202603;
    module::ModuleContext ctx(*company, prompt, progress, request);
    QStringList codeForms;
    module::OpenClaimSchemeSetup(ctx, [&](QDialog& d) {
        auto& form = dynamic_cast<module::THClaimSetup&>(d);
        form.show();
        // The codes typed that the company lacks are added in their code
        // maintenance.
        form.setCodeFormShow([&](QDialog& code) {
            codeForms << dynamic_cast<setup::TFormCode&>(code).category();
            prompt.answerYes(q("Save record ?"));
            code.accept();
        });
        auto type = [&](QComboBox* box, const char* text) {
            box->setEditText(q(text));
            emit box->lineEdit()->editingFinished();
        };
        auto* prorate = form.cbProrate;
        prorate->setCurrentIndex(prorate->findText(q("None")));
        emit prorate->activated(prorate->currentIndex());

        form.btnNew->click();
        type(form.cbScheme, "GOLD");
        type(form.cbClaimCode, "GP");
        // The employee pays 20 % of an out-patient claim; a private
        // doctor's visit is paid up to 120.00.
        form.spOutEe->setValue(20);
        form.edLimitPte->setText(q("120.00"));
        form.PageControl1->setCurrentWidget(form.TabAllocation);
        QTableWidget* bands = form.gridAllocation;
        ASSERT_EQ(bands->rowCount(), 20);
        bands->setCurrentCell(0, 0);
        bands->item(0, 0)->setText(q("500.00"));
        form.btnSave->click();
        ASSERT_EQ(form.mode(), module::THClaimSetup::Mode::Browse) << prompt.texts().join(q(" | ")).toStdString();
        form.btnClose->click();
    });
    EXPECT_EQ(codeForms, (QStringList{q("BEN"), q("MED")}));

    // The claims of D001 (three years' service: the band 0 to 99 years).
    common::UserContext user;
    user.userId = q("MASTER");
    common::PeriodContext period;
    period.editPeriod = q("202603");
    period.periodYear = q("2026");
    period.periodMonth = 3;
    period.editCycle = q("E");
    claims::ClaimService service(
        claims::ClaimContext::make(*company, user, period, common::FilterContext(), common::CustomerProfile()), prompt);
    struct Visit {
        const char* sector;
        const char* amount;
        const char *employer, *employee, *balanceBefore;
    } visits[] = {
        // 80 % of 200.00 is 160.00, but a private doctor's visit is paid up
        // to 120.00.
        {"Pri", "200.00", "120.00", "80.00", "500.00"},
        // 80 % of 450.00: 360.00 of the 380.00 left.
        {"Pub", "450.00", "360.00", "90.00", "380.00"},
        // 80 % of 100.00 is 80.00, but only 20.00 is left of the year's 500.00.
        {"Pub", "100.00", "20.00", "80.00", "20.00"},
    };
    int day = 2;
    for (const Visit& v : visits) {
        const claims::ClaimSheet sheet = service.load(q("D001"));
        claims::Claim c = service.newClaim(sheet);
        c.medicalCode = q("GP");
        c.medicalDate = c.visitDate = QDate(2026, 3, day++);
        c.patientType = q("O");
        c.sectorCode = QLatin1String(v.sector);
        c.shares.claimAmount = m(v.amount);
        const claims::ClaimFigures figures = service.figures(sheet, c);
        ASSERT_TRUE(figures.computed) << v.amount;
        EXPECT_EQ(figures.maxClaim, m("500.00")) << v.amount;
        EXPECT_EQ(figures.balance, m(v.balanceBefore)) << v.amount;
        service.applySchemeShares(sheet, c, Money());
        EXPECT_EQ(c.shares.employerAmount, m(v.employer)) << v.amount;
        EXPECT_EQ(c.shares.employeeAmount, m(v.employee)) << v.amount;
        ASSERT_TRUE(service.save(sheet, c, Money()).saved) << prompt.texts().join(q(" | ")).toStdString();
    }
    db::Query stored(*company, q("SELECT CLAIM_AMOUNT, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT FROM MEDICAL "
                                 "WHERE EMPCODE = 'D001' ORDER BY MEDICAL_DATE"));
    QStringList amounts;
    for (stored.open(); !stored.eof(); stored.next())
        amounts << stored.money(q("CLAIM_AMOUNT")).toString(2) + q("/") + stored.money(q("EMPLOYER_AMOUNT")).toString(2)
                       + q("/") + stored.money(q("EMPLOYEE_AMOUNT")).toString(2);
    EXPECT_EQ(amounts, (QStringList{q("200.00/120.00/80.00"), q("450.00/360.00/90.00"), q("100.00/20.00/80.00")}));
    const claims::ClaimSheet after = service.load(q("D001"));
    claims::Claim next = service.newClaim(after);
    next.medicalCode = q("GP");
    next.medicalDate = QDate(2026, 3, 20);
    EXPECT_EQ(service.figures(after, next).balance, Money());
}

VELTO_DB_TEST_SUITE(ClaimSetupEndToEndTest);

} // namespace
} // namespace velto::test
