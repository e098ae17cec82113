// A query made in "Query Expert" of the main window, on a company made by
// the program's own company creation and paid by its pay months: "Use
// Query" narrows the pay run's selection, the global change's and the
// payroll register's to the same employees, on both engines.

#include "shell/company/company_window_fixture.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "employee/forms/TFormGlobal.h"
#include "employee/forms/employee_session_contexts.h"
#include "employee/global_change.h"
#include "employee/query/forms/TFormACQuery.h"
#include "employee/query/forms/TFormQuery.h"
#include "employee/query/forms/TFormQueryOp.h"
#include "employee/query/forms/query_session.h"
#include "payrun/pay_run_start.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/TQRprnForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class QueryCompanyEndToEndTest : public CompanyWindowTest {};

// The steps share one logon and depend on their order. The unfiltered list comes first as the
// baseline, the register and the global change then run while LADIES is in use, and the ad-hoc
// pick comes last because it replaces that query.
TEST_P(QueryCompanyEndToEndTest, AQueryFromTheMenuNarrowsThePayRunTheGlobalChangeAndTheRegister)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    createPaidCompany(prompt);
    QDir().mkpath(common::settings().reportFolder);

    // Results are copied out of the callback and checked after the program has ended: an ASSERT
    // inside a lambda returns from that lambda only, so the rest of the run would carry on.
    bool editorShown = false;
    QString status, queryCode;
    QStringList runEmployees, changeEmployees, allEmployees;
    QString globalSelection, adhocStatus;
    QStringList adhocEmployees;
    bool editorFromGlobalChange = false;
    PreviewCloser previews;
    QString pdfText;
    logOnAndRun(prompt, months.paidPeriod, {q("TFormQuery"), q("TFormACQuery")}, [&](shell::TFormMain& main) {
        common::Session& s = *common::activeSession();
        // Taken before any query is in use. The same call with the same arguments is made twice
        // more below, so a different answer can only come from what the session holds by then.
        allEmployees = payrun::SelectRunEmployees(payrun::RunLogonOf(s), QString());

        // The query: the women of the company, typed into the editor.
        whenShown([] { return shownTopLevel<employee::TFormQuery>() != nullptr; }, [&] {
            auto* form = shownTopLevel<employee::TFormQuery>();
            editorShown = true;
            form->BtnNew->click();
            form->CodeBox->lineEdit()->setText(q("LADIES"));
            // QLineEdit emits editingFinished on Return or on losing focus, not on setText, so the
            // signal is sent by hand to make the editor take the new code.
            emit form->CodeBox->lineEdit()->editingFinished();
            // The field number is looked up rather than written down, since it depends on the
            // dictionary. If SEX is not offered it stays 0.
            int sexNo = 0;
            for (const auto& f : employee::QueryDefinitions(s.database(), employee::QueryEditorContextOf(s, QString())).fields())
                if (f.field.compare(q("SEX"), Qt::CaseInsensitive) == 0)
                    sexNo = f.no;
            for (int r = 0; r < form->FieldList->rowCount(); ++r)
                if (form->FieldList->item(r, 0)->text().toInt() == sexNo)
                    emit form->FieldList->cellDoubleClicked(r, 1);
            // item(0, ...) gives a null pointer on an empty grid. With this guard a double click
            // that added no row ends in failed comparisons below instead of a crash.
            if (form->Grid->rowCount() == 1) {
                form->Grid->item(0, employee::TFormQuery::ColOp)->setText(q("="));
                form->Grid->item(0, employee::TFormQuery::ColValue)->setText(q("F"));
            }
            form->Description->setText(q("The ladies"));
            form->BtnSave->click();
            // Registered before BtnClose is clicked, because the choice window appears while that
            // click is still being handled; code after the click would come too late to answer it.
            whenShown([] { return shownTopLevel<employee::TFormQueryOp>() != nullptr; }, [] {
                auto* op = shownTopLevel<employee::TFormQueryOp>();
                op->UseQuery->setChecked(true);
                op->findChild<QPushButton*>(q("BitBtn1"))->click();
            });
            form->BtnClose->click();
        });
        // The handler has to be in place before the command runs: the lines that follow read what
        // the dialogs left in the session, so the whole exchange takes place inside this call.
        main.runCommand(q("QueryExpert1"));
        status = main.statusText(4);
        queryCode = s.QueryCode;
        runEmployees = payrun::SelectRunEmployees(payrun::RunLogonOf(s), QString());
        employee::GlobalChangeRun change(employee::GlobalChangeContextOf(s));
        employee::GlobalChangeDefinition def;
        // The definition gets its query code and filter from the session, so the list compared
        // with the pay run's rests on the state "Use Query" left and not on a condition built
        // here.
        def.queryCode = s.QueryCode;
        def.adhocSelection = s.QuerySelectionFilter;
        changeEmployees = change.selectEmployees(def);

        // The register of the paid month, through its menu item.
        whenShown([] { return shownTopLevel<reports::TQRprnForm>() != nullptr; }, [&] {
            auto* form = shownTopLevel<reports::TQRprnForm>();
            // Nothing about the query is entered in this form. The narrowing seen in the PDF must
            // therefore come from the session.
            form->findChild<QComboBox*>(q("wwDBComboBox1"))->setCurrentIndex(0);
            form->findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
            form->findChild<QPushButton*>(q("Preview"))->click();
            form->close();
        });
        main.runCommand(q("PayrollDepartmentReport"));

        // The global change shows the query and opens the editor from its
        // "Query" button.
        whenShown([] { return shownTopLevel<employee::TFormGlobal>() != nullptr; }, [&] {
            auto* form = shownTopLevel<employee::TFormGlobal>();
            globalSelection = form->QuerySelection->currentText();
            whenShown([] { return shownTopLevel<employee::TFormQuery>() != nullptr; }, [&] {
                editorFromGlobalChange = true;
                shownTopLevel<employee::TFormQuery>()->BtnClose->click();
            });
            form->BitBtnQuery->click();
            form->close();
        });
        main.runCommand(q("GlobalChange1"));

        // An ad-hoc list of one employee from the query menu.
        whenShown([] { return shownTopLevel<employee::TFormACQuery>() != nullptr; }, [&] {
            auto* form = shownTopLevel<employee::TFormACQuery>();
            // D002 is the one employee LADIES leaves out. Were the ad-hoc list added to the query,
            // the result would be empty; getting D002 alone shows that it takes the query's place.
            for (int r = 0; r < form->List->rowCount(); ++r)
                if (form->List->item(r, 0)->text() == q("D002"))
                    form->List->selectRow(r);
            form->UseQuery->click();
        });
        main.runCommand(q("mniAdhocQuery1"));
        adhocStatus = main.statusText(4);
        adhocEmployees = payrun::SelectRunEmployees(payrun::RunLogonOf(s), QString());
    });

    ASSERT_TRUE(editorShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(allEmployees, (QStringList{q("D001"), q("D002"), q("D003")}));
    EXPECT_EQ(queryCode, q("LADIES")) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(status, q("Query: LADIES"));
    EXPECT_EQ(runEmployees, (QStringList{q("D001"), q("D003")}));
    EXPECT_EQ(changeEmployees, runEmployees);
    EXPECT_EQ(globalSelection, q("LADIES"));
    EXPECT_TRUE(editorFromGlobalChange);
    // The ad-hoc text has a blank before the colon and the named query's text has none; both are
    // compared exactly.
    EXPECT_EQ(adhocStatus, q("Query : ADHOC"));
    EXPECT_EQ(adhocEmployees, QStringList{q("D002")});
    EXPECT_GE(previews.count(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    QStringList pdfs;
    for (QDirIterator it(common::settings().reportFolder, {q("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pdfs << it.next();
    // The folder is searched with its subfolders, and exactly one PDF may be there: with none,
    // first() below would be invalid, and with two it would be unclear which one is the register.
    ASSERT_EQ(pdfs.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // The last argument "-" sends the text to standard output. The tool must be on the PATH;
    // without it the output is empty and the check for the first name fails.
    p.start(q("pdftotext"), {q("-layout"), pdfs.first(), q("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(q("ALICE TAN"))) << text.toStdString();
    EXPECT_TRUE(text.contains(q("CHLOE LIM")));
    // This check would also pass on an empty text, so it counts only together with the two names
    // found above.
    EXPECT_FALSE(text.contains(q("BALA KUMAR")));
}

VELTO_DB_TEST_SUITE(QueryCompanyEndToEndTest);

} // namespace
} // namespace velto::test
