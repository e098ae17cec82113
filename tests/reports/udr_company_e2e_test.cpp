// The user-defined reports of a company made by the program's own company
// creation and paid by its pay months, on both engines: "Report Generator"
// of the main window designs a report from the company's own field
// catalogue and saves it; "&Custom Report" runs the saved report into its
// data file; the run from the generator's "&Preview" and the one from the
// menu give the same file.

#include "shell/company/company_window_fixture.h"

#include "common/forms/TFormViewer.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/udr/definitions.h"
#include "setup/allowance_codes.h"
#include "reports/udr/forms/TCustomForm.h"
#include "reports/udr/forms/TFormPrnRpt.h"
#include "reports/udr/forms/Treportform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

template <class T> void onModal(std::function<void(T*)> fn, int triesLeft = 3000)
{
    QTimer::singleShot(10, [fn, triesLeft] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible())
            fn(d);
        else if (triesLeft > 0)
            onModal<T>(fn, triesLeft - 1);
    });
}

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The print dialog's "&Go" into the data file of outDir, the viewer closed.
void runToFile(reports::udr::TFormPrnRpt* d, const QString& outDir, QString* shown, QString* datPath)
{
    d->findChild<QLineEdit*>(q("EditOutputDir"))->setText(outDir);
    d->findChild<QComboBox*>(q("ComboBoxFilter"))->setCurrentIndex(2);
    d->findChild<QCheckBox*>(q("CheckBoxFile"))->setChecked(true);
    onModal<common::TFormViewer>([shown](common::TFormViewer* v) {
        *shown = v->editor()->toPlainText();
        v->accept();
    });
    d->findChild<QPushButton*>(q("BitBtn1"))->click();
    if (d->lastResult()) *datPath = d->lastResult()->datPath;
}

class UdrCompanyEndToEndTest : public CompanyWindowTest {};

TEST_P(UdrCompanyEndToEndTest, ReportDesignedInTheGeneratorRunsFromTheMenu)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    createPaidCompany(prompt, [&](db::Database& company, const app::DemoMonths&) {
        // The allowance code set-up gives a code its report column; the
        // demo writes its codes without it.
        db::Query a(company, q("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE NOT IN "
                               "(SELECT FIELD FROM RTABLE WHERE DATABASE1 = 'ALLW') ORDER BY ALLOW_CODE"));
        a.bind(q("Y"), months.paidPeriod.left(4));
        a.open();
        if (!a.eof())
            setup::AddAllowanceReportColumn(company, setup::TakeNextReportColumn(company), a.text(q("ALLOW_CODE")),
                                            a.text(q("DESC")));
    });

    QTemporaryDir out;
    QString fromGenerator, fromMenu, generatorDat, menuDat;
    int employeeItem = 0, payItem = 0;
    logOnAndRun(prompt, months.paidPeriod, {q("Treportform"), q("TFormPrnRpt")}, [&](shell::TFormMain& main) {
        // Both items are open to MASTER, who holds every right.
        EXPECT_TRUE(main.action(q("ReportGenerator1"))->isEnabled());
        EXPECT_TRUE(main.action(q("CustomReport1"))->isEnabled());
        onModal<reports::udr::Treportform>([&](reports::udr::Treportform* form) {
            onModal<reports::udr::TCustomForm>([](reports::udr::TCustomForm* d) {
                d->findChild<QLineEdit*>(q("DBEditCode"))->setText(q("STAFF"));
                d->findChild<QLineEdit*>(q("DBEditTitle"))->setText(q("staff list"));
                d->findChild<QPushButton*>(q("BitBtn1"))->click();
            });
            form->findChild<QPushButton*>(q("BitBtn1"))->click();
            form->setCurrentColumn(1);
            // The employee's name from the fields the company ships with,
            // then his nett pay from the pay items.
            const auto rowTitled = [](QTableWidget* t, const QString& text) {
                for (int r = 0; r < t->rowCount(); ++r)
                    if (t->item(r, 1) && t->item(r, 1)->text().trimmed() == text) return r;
                return -1;
            };
            QTableWidget* fields = form->fieldPicker();
            const int name = rowTitled(fields, q("Employee Name"));
            if (name >= 0) {
                employeeItem = fields->item(name, 0)->data(Qt::UserRole).toInt();
                emit fields->cellDoubleClicked(name, 0);
            }
            QTableWidget* pay = form->payItemPicker();
            const int nett = rowTitled(pay, q("Nett Wage"));
            if (nett >= 0) {
                payItem = form->design().itemOf(pay->item(nett, 0)->data(Qt::UserRole).toInt());
                emit pay->cellDoubleClicked(nett, 0);
            }
            form->findChild<QPushButton*>(q("BitBtn6"))->click();
            onModal<reports::udr::TFormPrnRpt>([&](reports::udr::TFormPrnRpt* d) {
                runToFile(d, out.filePath(q("gen")), &fromGenerator, &generatorDat);
                d->reject();
            });
            form->findChild<QPushButton*>(q("BitBtn4"))->click();
            form->findChild<QPushButton*>(q("BitBtn5"))->click();
        });
        main.runCommand(q("ReportGenerator1"));
        onModal<reports::udr::TFormPrnRpt>([&](reports::udr::TFormPrnRpt* d) {
            auto* report = d->findChild<QComboBox*>(q("wwDBLookupCombo1"));
            const int i = report->findData(q("STAFF"));
            if (i >= 0) report->setCurrentIndex(i), report->activated(i);
            runToFile(d, out.filePath(q("menu")), &fromMenu, &menuDat);
            d->reject();
        });
        main.runCommand(q("CustomReport1"));
    });

    const QString texts = prompt.texts().join(QLatin1Char('|'));
    // A new company's catalogue holds its allowance items; the employee
    // fields come with the catalogue's set-up.
    const auto catalogue = [&] {
        auto company = openCompany(q("ACME"));
        QStringList out;
        db::Query c(*company, q("SELECT DATABASE1, COUNT(*) AS N FROM RTABLE GROUP BY DATABASE1 ORDER BY DATABASE1"));
        for (c.open(); !c.eof(); c.next()) out << c.text(q("DATABASE1")) + q("=") + c.text(q("N"));
        return out.join(q(",")).toStdString();
    };
    // A created company's catalogue carries the employee's name and his
    // nett pay.
    ASSERT_GT(employeeItem, 0) << texts.toStdString() << " " << catalogue();
    ASSERT_GT(payItem, 0) << texts.toStdString() << " " << catalogue();
    ASSERT_FALSE(fromGenerator.isEmpty()) << texts.toStdString();
    ASSERT_FALSE(fromMenu.isEmpty()) << texts.toStdString();
    // The same definition gives the same file, but for the printing time.
    const QString a = fileText(generatorDat);
    QString b = fileText(menuDat);
    ASSERT_FALSE(a.isEmpty()) << generatorDat.toStdString();
    EXPECT_EQ(a.section(QLatin1Char('\n'), 1), b.section(QLatin1Char('\n'), 1));
    EXPECT_EQ(b.remove(QLatin1Char('\r')).trimmed(), fromMenu.trimmed());
    EXPECT_TRUE(fromMenu.contains(q("REPORT TITLE  : STAFF LIST REPORT"))) << fromMenu.toStdString();

    auto company = openCompany(q("ACME"));
    const QList<reports::udr::ReportColumn> cols = reports::udr::LoadReportColumns(*company, q("STAFF"));
    ASSERT_EQ(cols.size(), employeeItem ? 2 : 1);
    if (employeeItem) EXPECT_EQ(cols[0].item(), employeeItem);
    EXPECT_EQ(cols.last().item(), payItem);
    // One body line per employee of the user's list, with his column value.
    const int employees = db::Query::scalar(*company, q("SELECT COUNT(*) FROM EMPSERV WHERE USERID = 'MASTER'")).asInt();
    ASSERT_GT(employees, 0);
    const QStringList lines = fromMenu.split(QLatin1Char('\n'));
    const int head = int(lines.indexOf(lines.filter(q("-----")).value(0)));
    ASSERT_GE(head, 0) << fromMenu.toStdString();
    int body = 0;
    for (int i = head + 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty() && !lines[i].startsWith(q("---")) && !lines[i].contains(q("TOTAL"), Qt::CaseInsensitive))
            ++body;
    EXPECT_GE(body, employees) << fromMenu.toStdString();
    // Each of the user's employees is listed with his nett pay of the month.
    db::Query paid(*company, q("SELECT EMPLOYEE.EMP_NAME, SUM(P_HTRX.NETT_WAGE) AS NETT FROM P_HTRX JOIN EMPLOYEE ON "
                               "EMPLOYEE.EMP_NO = P_HTRX.EMPCODE WHERE P_HTRX.PERIOD = :P AND EMPLOYEE.HIDE_WAGE <> 'T' "
                               "GROUP BY EMPLOYEE.EMP_NAME"));
    paid.bind(q("P"), months.paidPeriod);
    int listed = 0;
    for (paid.open(); !paid.eof(); paid.next(), ++listed) {
        const QString who = paid.text(q("EMP_NAME")).trimmed();
        const QString amount = paid.money(q("NETT")).toString(2);
        EXPECT_FALSE(lines.filter(who.left(10)).filter(amount).isEmpty()) << who.toStdString() << " " << amount.toStdString()
                                                                             << "\n" << fromMenu.toStdString();
    }
    EXPECT_GT(listed, 0);
    // The run leaves the audit lines of both commands.
    EXPECT_GE(db::Query::scalar(*company, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION LIKE '%Custom Report Log in%' "
                                            "OR OPERATION LIKE '%CUSTOM REPORT Log in%'")).asInt(), 2);
}

VELTO_DB_TEST_SUITE(UdrCompanyEndToEndTest);

} // namespace
} // namespace velto::test
