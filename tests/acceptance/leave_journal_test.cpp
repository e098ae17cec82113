// A created company whose master user keeps its GL ID in the company's
// custom settings gets that GL ID's report types in "Journal Report": the
// leave journals and the casual labour's among them are previewed.
#include "acceptance_gl.h"
#include "acceptance_settings.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace velto::acceptance {
namespace {

class LeaveJournalTest : public WithGlSetupForms<WithCustomSettings<AcceptanceTest>> {};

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

VELTO_ACCEPTANCE_SUITE(LeaveJournalTest);

} // namespace
} // namespace velto::acceptance
