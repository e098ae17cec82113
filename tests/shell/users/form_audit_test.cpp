/*
 * Opens TFormAudit in its ordinary and its user profile mode and checks which controls each one
 * shows and which rows its preview prints. Reports do not go to a viewer: open sets showReport so
 * that each preview replaces shown, which the checks then read.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "platform/ui/progress.h"
#include "shell/audit/forms/TFormAudit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace velto;
using namespace velto::shell;

namespace {

class FormAuditTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        session().UserId = "U1";
        addEmployee({"E1", "Tan Ah Kow", "D1", "F"}, {"U1"});
        db::Query::run(db(), "INSERT INTO PASS (ID) VALUES ('A1'), ('U1')");
        // The kind is written to FIELD_NAME as well as SALARY_FIELD, so the field name printed
        // tells which selection took the row. One row per kind means a correct preview lists a
        // single name.
        for (const char* kind : {"", "X", "L"})
            db::Query::run(db(), "INSERT INTO USERAUDIT (EMP_NO, FIELD_NAME, OLD_VALUE, NEW_VALUE, CREATION_DATE, USERID, "
                                 "SALARY_FIELD, TABLE_NAME) VALUES ('E1', :K, 'o', 'n', :D, 'U1', :K, 'T')",
                           {{"K", kind}, {"D", QDate(2024, 5, 10)}});
    }

    std::unique_ptr<TFormAudit> open(bool profileMode)
    {
        AuditReportScreenOptions o;
        o.userProfileMode = profileMode;
        // Fixes the proposed period at 1 to 20 May 2024; the rows dated 10 May lie inside it.
        o.today = QDate(2024, 5, 20);
        auto f = std::make_unique<TFormAudit>(db(), session(), prompt(), progress, o);
        f->showReport = [this](const report::Document& d) { shown = d; };
        return f;
    }

    ui::CountingProgress progress;
    report::Document shown;
};

TEST_P(FormAuditTest, OptionsAndModesShowTheirControls)
{
    auto form = open(false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Audit Trial"));
    auto* option = form->findChild<QComboBox*>("ComboOption");
    EXPECT_EQ(option->currentIndex(), 0);
    // The customer has no special code here, so the eleven plain options are offered.
    EXPECT_EQ(option->count(), 11);
    EXPECT_FALSE(form->findChild<QComboBox*>("ComboFromEmp")->isHidden());
    // X has no employee range and hides the employee boxes. Going on to C checks that they come
    // back.
    option->setCurrentIndex(option->findData("X"));
    EXPECT_TRUE(form->findChild<QComboBox*>("ComboFromEmp")->isHidden());
    option->setCurrentIndex(option->findData("C"));
    EXPECT_FALSE(form->findChild<QComboBox*>("ComboFromEmp")->isHidden());

    option->setCurrentIndex(option->findData("L"));
    QTest::mouseClick(form->findChild<QPushButton*>("BtnPreview"), Qt::LeftButton);
    EXPECT_EQ(shown.textsOf("FIELD_NAME"), QStringList{"L"});
    EXPECT_EQ(shown.textsOf("title"), QStringList{"Audit Trail Report (Leave Transaction)"});

    auto profile = open(true);
    EXPECT_TRUE(profile->findChild<QComboBox*>("ComboOption")->isHidden());
    EXPECT_TRUE(profile->findChild<QComboBox*>("ComboToEmp")->isHidden());
    QTest::mouseClick(profile->findChild<QPushButton*>("BtnPreview"), Qt::LeftButton);
    // The row of kind X is printed without an option being chosen, since the mode selects it.
    EXPECT_EQ(shown.textsOf("FIELD_NAME"), QStringList{"X"});
    EXPECT_EQ(shown.textsOf("period"), QStringList{"Period from : 01/05/2024 to 20/05/2024"});
}

VELTO_DB_TEST_SUITE(FormAuditTest);

} // namespace
