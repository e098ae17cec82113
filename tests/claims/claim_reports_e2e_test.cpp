// The claim listing and the claim report dialog of a company made by the
// program's own company creation, with its demo claims, each from its
// entry of the main window's claim menu, on both engines.

#include "demo_claims.h"
#include "shell/company/company_window_fixture.h"

#include "claims/forms/TMediRep1.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class ClaimReportsEndToEndTest : public CompanyWindowTest {
protected:
    // Logs on to a created company with the demo claims and runs the
    // menu entry; `drive` works the dialog of type T and closes it.
    template <class T> bool runFromMenu(const QString& menuKey, std::function<void(T*)> drive)
    {
        months_ = createPaidCompany(prompt_, [this](db::Database& company, const app::DemoMonths& months) {
            months_ = months;
            app::SeedDemoClaimScheme(company, months);
            if (beforeLogon_)
                beforeLogon_(company);
        });
        bool shown = false;
        logOnAndRun(prompt_, months_.paidPeriod, {menuKey}, [&](shell::TFormMain& main) {
            whenShown([] { return shownTopLevel<T>() != nullptr; }, [&] {
                shown = true;
                drive(shownTopLevel<T>());
            });
            main.runCommand(menuKey);
        });
        return shown;
    }
    // Presses the button with the preview closed as soon as it shows.
    QStringList clickAndClosePreview(QPushButton* button)
    {
        PreviewCloser previews;
        button->click();
        return previews.titles();
    }

    ui::ScriptedPrompt prompt_;
    app::DemoMonths months_;
    std::function<void(db::Database&)> beforeLogon_;
};

TEST_P(ClaimReportsEndToEndTest, ClaimReportPrintsTheListing)
{
    // A second claim code nobody has claimed yet.
    beforeLogon_ = [](db::Database& db) {
        db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('MED', 'SPEC', 'Specialist')"));
    };
    QStringList titles;
    QString caption;
    report::Document doc;
    const bool shown = runFromMenu<reports::TFormCarDia>(q("MedicalReport1"), [&](reports::TFormCarDia* dialog) {
        caption = dialog->windowTitle();
        // The preview window as the user gets it, then the page model.
        titles = clickAndClosePreview(dialog->findChild<QPushButton*>(q("BitBtn2")));
        dialog->setViewer([&doc](const report::Document& d) { doc = d; });
        dialog->findChild<QCheckBox*>(q("CheckBoxClear"))->setChecked(true);
        dialog->findChild<QPushButton*>(q("BitBtn2"))->click();
        dialog->accept();
    });
    const QString said = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    EXPECT_EQ(caption, q("Claim Report dialog"));
    EXPECT_EQ(titles, QStringList{q("Claim Report")}) << said.toStdString();
    auto company = openCompany(q("ACME"));
    db::Database& db = *company;
    // The grand total is the claim records' own.
    const Money claimed = db::Query::scalar(db, q("SELECT SUM(EMPLOYER_AMOUNT) FROM MEDICAL")).asMoney();
    EXPECT_EQ(claimed.toString(2), q("165.50"));   // D001 120.00 + D003 45.50
    EXPECT_EQ(doc.textsOf(q("grandTotalEMPLOYER_AMOUNT")), QStringList{claimed.toString(2)}) << said.toStdString();
    EXPECT_EQ(doc.textsOf(q("employerAmount")), (QStringList{q("120.00"), q("45.50")}));
    // Every employee the user sees has a line for the code nobody claimed.
    const int employees = db::Query::scalar(db, q("SELECT COUNT(*) FROM EMPSERV WHERE USERID = 'MASTER'")).asInt();
    ASSERT_GT(employees, 0);
    EXPECT_EQ(doc.textsOf(q("claimHeading")).count(q("Claim : Specialist")), employees);
    EXPECT_GE(db::Query::scalar(db, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Medical Report Log in'")).asInt(), 1);
}

TEST_P(ClaimReportsEndToEndTest, ClaimReportDialogExportsAndPrintsTheFirstSummary)
{
    QTemporaryDir out;
    const QString file = out.filePath(q("CLAIM.xlsx"));
    QStringList titles;
    const bool shown = runFromMenu<claims::TMediRep1>(q("YTDClaimSummaryReport1"), [&](claims::TMediRep1* dialog) {
        const QDate from = dialog->findChild<QDateEdit*>(q("DateEdit1"))->date();
        dialog->findChild<QDateEdit*>(q("DateEdit2"))->setDate(QDate(from.year(), 12, 31));
        dialog->findChild<QLineEdit*>(q("edt1"))->setText(file);
        dialog->findChild<QPushButton*>(q("BitBtn2"))->click();
        dialog->findChild<QComboBox*>(q("cbb1"))->setCurrentIndex(1);
        titles = clickAndClosePreview(dialog->findChild<QPushButton*>(q("BitBtn2")));
        dialog->accept();
    });
    ASSERT_TRUE(shown) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt_.texts().contains(q("-export completed-"))) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(titles, QStringList{q("Claim Report")}) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    auto company = openCompany(q("ACME"));
    EXPECT_GT(db::Query::scalar(*company, q("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'MASTER'")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(ClaimReportsEndToEndTest);

} // namespace
} // namespace velto::test
