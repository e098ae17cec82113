// The career import form offscreen through its widgets, opened as the
// library opens it: the file box, the layouts, the questions, the preview
// before anything is stored, the run log window, the template editor and
// the clearing of a batch.

#include "career_import_fixture.h"
#include "module/career/forms/TFormImport.h"
#include "module/career/forms/TFormInit.h"
#include "module/career/forms/career_import_template_form.h"
#include "module/career/forms/career_openers.h"
#include "module/forms/module_dispatch.h"
#include "module/module_context.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

class CareerImportFormTest : public CareerImportTest {
protected:
    ModuleContext& context()
    {
        ModuleRequest r;
        r.formCode = QStringLiteral("CAREERIMP");
        r.userId = QStringLiteral("U1");
        r.year = 2024;
        r.month = 5;
        r.period = 202405;
        r.companyName = QStringLiteral("ACME PTE LTD");
        ctx_ = std::make_unique<ModuleContext>(db(), prompt_, progress_, r);
        return *ctx_;
    }
    // Opens the form as the library does and lets the test work it; the
    // form's own windows are recorded and closed.
    template <class Work>
    void open(Work work)
    {
        bool shown = false;
        OpenCareerImport(context(), [&](QDialog& d) {
            if (auto* log = dynamic_cast<TFormInit*>(&d)) {
                logs_ << log->windowTitle() + QLatin1Char('|') + log->Memo1->toPlainText();
                log->btnClose->click();
                return;
            }
            if (auto* editor = dynamic_cast<TFormExcelTemplate*>(&d)) {
                editors_ << editor->windowTitle();
                templateWork_(*editor);
                editor->btnClose->click();
                return;
            }
            shown = true;
            auto& form = dynamic_cast<TFormImport&>(d);
            form.setShowPreview([this](const report::Document& doc) { previews_ << doc.caption; });
            form.show();
            work(form);
            form.ButtonClose->click();
        });
        EXPECT_TRUE(shown);
    }
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    std::unique_ptr<ModuleContext> ctx_;
    QStringList logs_, editors_, previews_;
    std::function<void(TFormExcelTemplate&)> templateWork_ = [](TFormExcelTemplate&) {};
};

TEST_P(CareerImportFormTest, TheLibraryOpensItByItsFormCode)
{
    const FormRow* row = FindFormRow(QStringLiteral("CAREERIMP"));
    ASSERT_NE(row, nullptr);
    if (!row->open) {
        GTEST_SKIP() << "the form code's row does not open the import yet";
    }
    bool shown = false;
    DispatchFormCode(context(), QStringLiteral("CAREERIMP"), [&](QDialog& d) {
        shown = dynamic_cast<TFormImport*>(&d) != nullptr;
        EXPECT_EQ(d.objectName(), QStringLiteral("TFormImport"));
    });
    EXPECT_TRUE(shown);
}

TEST_P(CareerImportFormTest, ImportListsTheRowsAndStoresThemOnlyWhenTheUserAgrees)
{
    employee("E01");
    const QString csv = file("career.csv", "E01,,,,3000,,12,3200,INC,01/04/2024\n");
    open([&](TFormImport& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Data Import  Ver 9.7.23"));
        ASSERT_EQ(form.findChild<QComboBox*>(QStringLiteral("ComboFormat"))->count(), 6);
        EXPECT_TRUE(form.EditFile->text().endsWith(QLatin1String("career.csv")));
        form.EditFile->setText(QLatin1Char('"') + csv + QLatin1Char('"'));
        form.ComboFormat->setCurrentIndex(0);
        EXPECT_FALSE(form.ButtonTemplate->isVisible());

        // Declined at the last question: listed, not stored.
        prompt_.answerYes(QStringLiteral("Do you backup your database before performing this function ?"));
        prompt_.answerYes(QStringLiteral("Confirm to perform this function ? "));
        prompt_.answerNo(QStringLiteral("Post the 1 career rows listed ?"));
        form.ButtonImport->click();
        EXPECT_EQ(form.EditFile->text(), csv);
        ASSERT_EQ(form.GridPreview->rowCount(), 1);
        EXPECT_EQ(form.GridPreview->item(0, 1)->text(), QStringLiteral("E01"));
        EXPECT_EQ(form.GridPreview->item(0, 4)->text(), QStringLiteral("3000.00"));
        EXPECT_EQ(form.GridPreview->item(0, 6)->text(), QStringLiteral("3200.00"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS"), 0);

        prompt_.answerYes();
        prompt_.answerYes();
        prompt_.answerYes(QStringLiteral("Post the 1 career rows listed ?"));
        form.ButtonImport->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = '2405' AND NEW_SALARY = 3200"), 1);
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
    });
    ASSERT_EQ(logs_.size(), 2);
    EXPECT_EQ(logs_[0], QStringLiteral("Career Data Import|Update Career Employee : E01"));
}

TEST_P(CareerImportFormTest, BadFilesAreShownWithTheirLineAndStoreNothing)
{
    employee("E01");
    const QString csv = file("bad.csv", "E01,,,,3000,,12,3200,INC,01/04/2024\nE01,3000\n");
    const QStringList before = snapshot();
    open([&](TFormImport& form) {
        form.EditFile->setText(csv);
        form.ComboFormat->setCurrentIndex(0);
        prompt_.answerYes();
        prompt_.answerYes();
        form.ButtonImport->click();
        EXPECT_TRUE(prompt_.last().startsWith(QStringLiteral("Line 2: the line has 2 columns"))) << prompt_.last().toStdString();
        // The run log window is shown on a stop too: a line of the wrong
        // shape stops the run before any line is worked.
        EXPECT_EQ(logs_, QStringList{QStringLiteral("Career Data Import|")});
        // A line that stops the run later shows the lines worked before it.
        logs_.clear();
        form.EditFile->setText(file("unknown.csv", "E01,,,,3000,,12,3200,INC,01/04/2024\nE99,,,,3000,,12,3200,INC,01/04/2024\n"));
        prompt_.answerYes();
        prompt_.answerYes();
        form.ButtonImport->click();
        EXPECT_TRUE(prompt_.last().contains(QLatin1String("E99"))) << prompt_.last().toStdString();
        EXPECT_EQ(logs_, QStringList{QStringLiteral("Career Data Import|Update Career Employee : E01")});
        // A workbook for a comma layout is refused before any question.
        form.EditFile->setText(path("career.xlsx"));
        form.ButtonImport->click();
        EXPECT_EQ(prompt_.last(), QStringLiteral("Unsupported File format. Please save it as CSV format!"));
    });
    EXPECT_EQ(snapshot(), before);
}

TEST_P(CareerImportFormTest, Format5ShowsItsCountAndTheIncrementReport)
{
    employee("E01");
    ui::Prompt* before = ui::setPrompt(&prompt_);
    auto importFile = [&](const QString& csv) {
        open([&](TFormImport& form) {
            form.EditFile->setText(csv);
            form.ComboFormat->setCurrentIndex(4);
            prompt_.answerYes();
            prompt_.answerYes();
            prompt_.answerYes();
            form.ButtonImport->click();
            EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Total Count : 2"));
        });
    };
    // A career code not granted against a salary scale lists no increment:
    // the report says so instead of an empty page.
    importFile(file("f5.csv", "heading\nE01,INC,01/04/2024,01/04/2024,1000,100\n"));
    EXPECT_TRUE(previews_.isEmpty());
    EXPECT_EQ(prompt_.last(), QStringLiteral("No record found"));
    // Granted up to the scale's maximum, the increment is listed.
    code("PRO", "INC", "Y");
    run("INSERT INTO WAGECODE (WAGE_CODE, SEX, [FROM], [TO], CPF_MAX) VALUES ('S1', 'M', 0, 99, 5000)");
    career({"E01", QDate(2023, 1, 1), "INC", M("4700"), M("100"), M("4800"), "HR", "", "S1"});
    importFile(file("f5b.csv", "heading\nE01,INC,01/04/2024,01/04/2024,4800,300\n"));
    EXPECT_EQ(previews_, QStringList{QStringLiteral("Salary Increment Report ")});
    ui::setPrompt(before);
}

TEST_P(CareerImportFormTest, TheTemplateButtonBelongsToTheWorkbookLayout)
{
    open([&](TFormImport& form) {
        form.ComboFormat->setCurrentIndex(5);
        EXPECT_TRUE(form.ButtonTemplate->isVisible());
        templateWork_ = [&](TFormExcelTemplate& editor) {
            EXPECT_FALSE(editor.cboTemplate->isVisible());
            editor.appendRow();
            auto* field = qobject_cast<QComboBox*>(editor.wwDBGrid1->cellWidget(0, 1));
            ASSERT_NE(field, nullptr);
            field->setCurrentText(QStringLiteral("EMP_CODE"));
            editor.wwDBGrid1->item(0, 2)->setText(QStringLiteral("A"));
            EXPECT_TRUE(editor.save());
        };
        form.ButtonTemplate->click();
        form.ComboFormat->setCurrentIndex(2);
        EXPECT_FALSE(form.ButtonTemplate->isVisible());
    });
    EXPECT_EQ(editors_, QStringList{QStringLiteral("Excel Template")});
    EXPECT_EQ(scalar("SELECT FIELD_CODE FROM EXCELTEMPLATE WHERE TABLENAME = 'CAREER'").asString(), QStringLiteral("EMP_CODE"));
}

TEST_P(CareerImportFormTest, ClearRecordIsRefusedForAPostedBatch)
{
    employee("E01");
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E01", QDate(2024, 4, 2), "INC", M("1200"), M("100"), M("1300"), "OPS", "C405"});
    open([&](TFormImport& form) {
        form.ButtonClear->click();
        EXPECT_EQ(prompt_.last(),
                  QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :C405"));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS"), 2);

    // Without the delete right on the menu it is refused as well.
    run("DELETE FROM EMP_PROS WHERE LEAVE_TYPE = 'C405'");
    run("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) VALUES ('U1', 1, 'CAREERIMP', 'Y', 'N')");
    open([&](TFormImport& form) {
        form.ButtonClear->click();
        EXPECT_TRUE(prompt_.last().startsWith(QStringLiteral("The Clear import data operation is denied.")));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS"), 1);
}

VELTO_DB_TEST_SUITE(CareerImportFormTest);

} // namespace
} // namespace velto::test
