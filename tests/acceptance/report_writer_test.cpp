// A user-defined report on a created company whose month was paid through
// "Pay Record": "Report Generator" designs it from the fields the company
// ships with (the employee's name, then his nett pay), and "&Custom Report"
// runs it into a text file that the viewer shows, one line per employee
// with his name and nett to the cent.
#include "acceptance_payroll.h"

#include "common/forms/TFormViewer.h"
#include "reports/udr/forms/TCustomForm.h"
#include "reports/udr/forms/TFormPrnRpt.h"
#include "reports/udr/forms/Treportform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace velto::acceptance {
namespace {

class ReportWriterTest : public PayrollAcceptanceTest {
protected:
    static int rowTitled(QTableWidget* t, const QString& text)
    {
        for (int r = 0; t && r < t->rowCount(); ++r)
            if (t->item(r, 1) && t->item(r, 1)->text().trimmed() == text)
                return r;
        return -1;
    }
};

TEST_P(ReportWriterTest, ReportOfNameAndNettDesignedInTheGeneratorRunsFromCustomReport)
{
    QTemporaryDir out;
    QString shown;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        paidCompany(main);

        // The design: code STAFF, the employee's name and his nett pay.
        bool designed = false;
        whenShown<reports::udr::Treportform>([&](reports::udr::Treportform& form) {
            whenShown<reports::udr::TCustomForm>([&](reports::udr::TCustomForm& d) {
                type(widget<QLineEdit>(d, QStringLiteral("DBEditCode")), QStringLiteral("STAFF"));
                type(widget<QLineEdit>(d, QStringLiteral("DBEditTitle")), QStringLiteral("staff nett"));
                press(widget<QPushButton>(d, QStringLiteral("BitBtn1")));
            });
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));   // new report
            form.setCurrentColumn(1);
            QTableWidget* fields = form.fieldPicker();
            const int name = rowTitled(fields, QStringLiteral("Employee Name"));
            ASSERT_GE(name, 0) << "the field catalogue offers no employee name";
            emit fields->cellDoubleClicked(name, 0);
            QTableWidget* pay = form.payItemPicker();
            const int nett = rowTitled(pay, QStringLiteral("Nett Wage"));
            ASSERT_GE(nett, 0) << "the field catalogue offers no nett wage";
            emit pay->cellDoubleClicked(nett, 0);
            press(widget<QPushButton>(form, QStringLiteral("BitBtn6")));   // save
            designed = true;
            press(widget<QPushButton>(form, QStringLiteral("BitBtn5")));   // close
        });
        click(main, QStringLiteral("ReportGenerator1"));
        ASSERT_TRUE(designed) << texts().toStdString();

        // The run from the menu, into a text file the viewer shows.
        bool ran = false;
        whenShown<reports::udr::TFormPrnRpt>([&](reports::udr::TFormPrnRpt& d) {
            auto* report = widget<QComboBox>(d, QStringLiteral("wwDBLookupCombo1"));
            const int i = report->findData(QStringLiteral("STAFF"));
            ASSERT_GE(i, 0) << "the stored report is not offered";
            report->setCurrentIndex(i);
            emit report->activated(i);
            type(widget<QLineEdit>(d, QStringLiteral("EditOutputDir")), out.path());
            widget<QComboBox>(d, QStringLiteral("ComboBoxFilter"))->setCurrentIndex(2);
            widget<QCheckBox>(d, QStringLiteral("CheckBoxFile"))->setChecked(true);
            whenShown<common::TFormViewer>([&](common::TFormViewer& v) {
                shown = widget<QPlainTextEdit>(v, QString())->toPlainText();
                v.accept();
            });
            press(widget<QPushButton>(d, QStringLiteral("BitBtn1")));   // "&Go"
            ran = true;
            d.reject();
        });
        click(main, QStringLiteral("CustomReport1"));
        ASSERT_TRUE(ran) << texts().toStdString();
    })) << texts().toStdString();

    ASSERT_FALSE(shown.isEmpty()) << texts().toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("REPORT TITLE  : STAFF NETT REPORT"))) << shown.toStdString();
    // Each employee's line: his name and his nett of the month, 4,000.00
    // less his CPF (800.00 under 55, 720.00 for the 57-year-old).
    const QStringList lines = shown.split(QLatin1Char('\n'));
    for (const auto& [who, nett] : {std::pair{"ALICE TAN", "3,200.00"}, std::pair{"BENJAMIN LIM", "3,200.00"},
                                    std::pair{"CHERYL ONG", "3,280.00"}}) {
        const QStringList hit = lines.filter(QLatin1String(who));
        ASSERT_EQ(hit.size(), 1) << who << "\n" << shown.toStdString();
        EXPECT_TRUE(hit[0].contains(QLatin1String(nett)) || hit[0].contains(QString::fromLatin1(nett).remove(QLatin1Char(','))))
            << hit[0].toStdString();
    }
    // The file written holds what the viewer showed.
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QFile f(QDir(out.path()).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')).trimmed(), shown.trimmed());
}

VELTO_ACCEPTANCE_SUITE(ReportWriterTest);

} // namespace
} // namespace velto::acceptance
