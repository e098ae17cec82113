// The older program on a company made by its own company creation: its
// employee form from "Employee Record" (without the NRIC check-digit
// override) keeps an employee typed into it, and its pay-record editor
// opens from "Modify Pay Record" on the month paid through "Pay Record".
#include "acceptance_payroll.h"

#include "editions/older/older_edition.h"
#include "payrun/forms/TFormPayTrx.h"

#include <QCheckBox>

namespace velto::acceptance {
namespace {

class OlderEditionTest : public PayrollAcceptanceTest {
protected:
    void SetUp() override
    {
        PayrollAcceptanceTest::SetUp();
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

VELTO_ACCEPTANCE_SUITE(OlderEditionTest);

} // namespace
} // namespace velto::acceptance
