// A created company whose master user keeps its GL ID in the company's
// custom settings gets that GL ID's report types in "Journal Report": the
// leave journals and the casual labour's among them are previewed.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace velto::acceptance {
namespace {

class LeaveJournalTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {};

TEST_P(LeaveJournalTest, TheGlIdsReportTypesRunItsLeaveJournalsFromJournalReport)
{
    createCompany(QStringLiteral("LVCO"), QStringLiteral("LEAVE PTE LTD"));
    const QString period = currentPeriod();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("LVCO"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, {{"", "GL ID", "", "GLID", "GEL"}});
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("LVCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen);
        // The GL ID's journal format.
        keepGlTable(main, {});

        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                auto* types = widget<QComboBox>(d, QStringLiteral("cboJournalType"));
                ASSERT_NE(types, nullptr);
                QStringList offered;
                for (int i = 0; i < types->count(); ++i)
                    offered << types->itemText(i);
                EXPECT_EQ(offered, (QStringList{QStringLiteral("PY50 - PAY RUN"), QStringLiteral("PY52 - CASUAL LABOUR RUN"),
                                                QStringLiteral("PY53 - ALL LEAVE TAKEN"),
                                                QStringLiteral("JE16 - ANNUAL LEAVE BALANCE"),
                                                QStringLiteral("PY68 - Accrual OT/Shift Allowance")}));
                // The leave journals and the casual labour's: no leave is
                // taken or held and no one paid yet.
                for (const char* type : {"PY53 - ALL LEAVE TAKEN", "JE16 - ANNUAL LEAVE BALANCE", "PY52 - CASUAL LABOUR RUN"}) {
                    types->setCurrentIndex(types->findText(QLatin1String(type)));
                    seen.clear();
                    press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                    EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")}) << type;
                }
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

// The paid month with a day of annual leave taken through "Leave Record":
// the leave-taken journal values the day at the employee's daily rate, his
// 4,000.00 a month over the six working days a week the employee form gave
// him (48,000.00 / 312 = 153.85), on both sides of its line kept in the GL
// set-up forms. The pay group keeps no working hours, so the hours line
// books nothing.
TEST_P(LeaveJournalTest, ADayOfAnnualLeaveTakenIsValuedOnTheLeaveLinesOfTheGlSetup)
{
    createCompany(QStringLiteral("LVPD"), QStringLiteral("LEAVE PAID PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("LVPD"), period, [&](shell::TFormMain& main) {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings.append({"", "GL ID", "", "GLID", "GEL"});
        keepCustomSettings(main, settings);
        paidCompany(main);
        setUpLeaveYear(main, 2026);
        takeLeaveDay(main, QStringLiteral("E001"), QStringLiteral("14/12/2026"));
    })) << texts().toStdString();

    QStringList journalPreview;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("LVPD"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
        keepGlTable(main, {{"6300", "Annual leave taken", "P"}, {"2300", "Leave provision", "B"},
                           {"9100", "Leave hours", "P"}, {"9200", "Leave hours offset", "B"}});
        keepGlLines(main,
                    {{"D", "ALTAKEN$", "AL taken", "6300", {}}, {"C", "ALTAKEN$", "AL taken provision", "2300", {}},
                     {"D", "ALTAKEHR", "AL hours", "9100", {}}, {"C", "ALTAKEHR", "AL hours offset", "9200", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                auto* types = widget<QComboBox>(d, QStringLiteral("cboJournalType"));
                types->setCurrentIndex(types->findText(QStringLiteral("PY53 - ALL LEAVE TAKEN")));
                seen.clear();
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << texts().toStdString();
    })) << texts().toStdString();

    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    const QStringList lines = journalPreview.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("C | 2300 | ALTAKEN$ | PY53 AL TAKEN $ | 0.00 | 153.85"),
                                  QStringLiteral("D | 6300 | NONE | ALTAKEN$ | ANNU Taken $ NONE NONE | 153.85 | 0.00"),
                                  QStringLiteral("Total | 153.85 | 153.85")}))
        << shown;
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("GL ID : GEL    Period : 202612 | Page 1 of 1"))) << shown;
}

VELTO_ACCEPTANCE_SUITE(LeaveJournalTest);

} // namespace
} // namespace velto::acceptance
