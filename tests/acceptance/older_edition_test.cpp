// The older program on a company made by its own company creation: its
// employee form from "Employee Record" (without the NRIC check-digit
// override) keeps an employee typed into it, and its pay-record editor
// opens from "Modify Pay Record" on the month paid through "Pay Record".
// Its editor shows the CPF maximum button for fewer of the company's CPF
// capping formulas than the main program's editor does.
#include "acceptance_payroll.h"

#include "editions/older/older_edition.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "setup/TFormPayParam.h"

#include <QCheckBox>
#include <QToolButton>

namespace velto::acceptance {
namespace {

// The pay-record editor under each CPF capping formula the company
// parameters offer: whether it shows its "CPFMAX" button beside the
// month's first employee.
class PayRecordEditorAcceptanceTest : public PayrollAcceptanceTest {
protected:
    struct Formula {
        const char* value;   // "CPFMAX Formula" of "Company Setup"
        bool shown;
    };
    void cpfMaximumButtonFollowsTheFormula(const QList<Formula>& formulas)
    {
        createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
        ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
            paidCompany(main);
            for (const Formula& f : formulas) {
                SCOPED_TRACE(f.value);
                bool set = false;
                whenShown<setup::TFormPayParam>([&](setup::TFormPayParam& form) {
                    auto* formula = widget<QComboBox>(form, QStringLiteral("FieldIS_MALAYSIA_PAYROLL"));
                    const int i = formula ? formula->findData(QLatin1String(f.value)) : -1;
                    EXPECT_GE(i, 0);
                    formula->setCurrentIndex(i);
                    emit formula->activated(i);
                    prompt().answerYes(QStringLiteral("Data Change ,Save?"));
                    form.close();
                    set = !form.isVisible();
                });
                click(main, QStringLiteral("Profiles"));
                EXPECT_TRUE(set) << texts().toStdString();
                int shown = -1;
                whenShown<payrun::TFormPayTrx>([&](payrun::TFormPayTrx& form) {
                    // The month's first employee, as "|<" shows him.
                    press(widget<QPushButton>(form, QStringLiteral("btnFirst")));
                    if (auto* b = widget<QToolButton>(form, QStringLiteral("TransparentButton4")))
                        shown = b->isVisibleTo(&form) ? 1 : 0;
                    form.reject();
                });
                click(main, QStringLiteral("EmployeeModifyRecord1"));
                EXPECT_EQ(shown, f.shown ? 1 : 0) << texts().toStdString();
            }
        })) << texts().toStdString();
    }
};

class OlderEditionTest : public PayRecordEditorAcceptanceTest {
protected:
    void SetUp() override
    {
        PayRecordEditorAcceptanceTest::SetUp();
        useEdition(editions::OlderEdition());
    }
};

TEST_P(OlderEditionTest, EmployeeFormAndPayRecordEditorOfTheOlderProgram)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        paidCompany(main);

        // Reopened, the form shows the employee saved, and no override box.
        QString name, nric;
        bool overrideShown = true;
        whenShown<employee::TFormEmployee>([&](employee::TFormEmployee& form) {
            EXPECT_TRUE(form.gotoEmployee(QStringLiteral("E003")));
            name = widget<QLineEdit>(form, QStringLiteral("DBEditName"))->text();
            nric = widget<QLineEdit>(form, QStringLiteral("DBEditNRIC"))->text();
            if (auto* box = widget<QCheckBox>(form, QStringLiteral("CheckBoxOverwriteIC")))
                overrideShown = !box->isHidden() || box->isChecked();
            form.close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_EQ(name, QStringLiteral("CHERYL ONG"));
        EXPECT_EQ(nric, QStringLiteral("S7512340Z"));
        EXPECT_FALSE(overrideShown);

        // The paid month in the older pay-record editor.
        QString title;
        whenShown<payrun::TFormPayTrx>([&](payrun::TFormPayTrx& form) {
            title = form.windowTitle();
            form.reject();
        });
        click(main, QStringLiteral("EmployeeModifyRecord1"));
        EXPECT_TRUE(title.startsWith(QStringLiteral("[ Modify Pay Record ] - Current Period : 202612 Cycle: ")))
            << title.toStdString() << " / " << texts().toStdString();
    })) << texts().toStdString();
}

TEST_P(OlderEditionTest, CpfMaximumButtonOnlyForLastYearsMaximumAndShortfallCapping)
{
    cpfMaximumButtonFollowsTheFormula({{"S", false}, {"F", true}, {"T", true}, {"N", false}});
}

// The main program's editor beside it: the excess-and-shortfall capping too.
TEST_P(PayRecordEditorAcceptanceTest, CpfMaximumButtonForEveryCappingFormula)
{
    cpfMaximumButtonFollowsTheFormula({{"S", true}, {"F", true}, {"T", true}, {"N", false}});
}

VELTO_ACCEPTANCE_SUITE(OlderEditionTest);
VELTO_ACCEPTANCE_SUITE(PayRecordEditorAcceptanceTest);

} // namespace
} // namespace velto::acceptance
