// A created company whose GL ID books head counts and hours for its
// management and rank-and-file categories: the categories made in the code
// set-up, given to the staff in "Employee Record", and the productive hours
// journal previewed from "Journal Report".
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QPrintPreviewDialog>
#include <QRegularExpression>

namespace velto::acceptance {
namespace {

class StatisticalJournalTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    // "Journal Report": the report type previewed; returns the preview's
    // journal lines (sides and totals), all its lines put in shown.
    QStringList previewReportType(shell::TFormMain& main, const QString& type, QStringList& shown)
    {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { shown << previewLines(p); });
        EXPECT_EQ(previewJournal(main, seen, type), QStringList()) << type.toStdString();
        return shown.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
    }
};

// Two managers and a rank-and-file hand on the payroll, the last hired on
// 20 December (half a head for the month), and one employee of no category
// (never counted): 2.5 heads × 365 × 44 / 84 = 477.976… gives 477.98 hours
// on both sides of the regular hours line.
TEST_P(StatisticalJournalTest, ProductiveHoursOfTheManagementAndRankAndFileHeadCount)
{
    createCompany(QStringLiteral("JXCO"), QStringLiteral("GROUP STATS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JXCO"), period, [&](shell::TFormMain& main) {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings.append({"", "GL ID", "", "GLID", "JEX"});
        keepCustomSettings(main, settings);
        makePayGroup(main, 2026);
        addCode(main, QStringLiteral("Category1"), QStringLiteral("MGT"), QStringLiteral("MANAGEMENT"));
        addCode(main, QStringLiteral("Category1"), QStringLiteral("R&F"), QStringLiteral("RANK AND FILE"));
        QList<Hire> staff{std::begin(kStaff), std::end(kStaff)};
        staff[0].category = "MGT";
        staff[1].category = "MGT";
        staff.append({"E004", "DANIEL KOH", "S8801234H", "M", QDate(1988, 4, 1), QDate(2026, 12, 20), "3000.00"});
        staff[3].category = "R&F";
        hire(main, staff);
    })) << texts().toStdString();

    QStringList shown;
    QStringList lines;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JXCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"9500", "Regular work hours", "P"}, {"9600", "Regular work hours offset", "B"}});
        keepGlLines(main, {{"D", "REGWORK", "Regular hours", "9500", {}}, {"C", "REGWORK", "Regular hours offset", "9600", {}}},
                    seen);
        lines = previewReportType(main, QStringLiteral("PY51(A) Productive Hours"), shown);
    })) << texts().toStdString();

    const std::string all = shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("C | 9600 | REGWORK | PY51(A) REGULAR WORK HRS | 0.00 | 477.98"),
                                  QStringLiteral("D | 9500 | NONE | REGWORK | PY51(A) NONE NONE REGULAR WORK HRS | 477.98 | 0.00"),
                                  QStringLiteral("Total | 477.98 | 477.98")}))
        << all;
    EXPECT_TRUE(shown.contains(QStringLiteral("GL ID : JEX    Period : 202612 | Page 1 of 1"))) << all;
}

VELTO_ACCEPTANCE_SUITE(StatisticalJournalTest);

} // namespace
} // namespace velto::acceptance
