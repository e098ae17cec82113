// The hours of a created company's pay records in the journals of its GL
// ID: the pay days less the public holidays worked and the overtime
// accrued after the pay run, and the management's productive hours; and
// the annual leave balance the leave windows make.
#include "acceptance_hours.h"

namespace velto::acceptance {
namespace {

class PayDaysJournalTest : public HoursJournalTest {};

// 27 pay days at 8 hours, less Christmas Day (a Friday of their six-day
// calendars) for E001 and E002: (27 - 1) x 8 x 2 + 27 x 8 for E003, a
// shift worker. E002's day of unpaid leave is 8 hours; E001's compassionate
// day books nothing. The overtime of the pay records accrues by type in
// hours on both sides and in money (314.70 + 106.20 + 188.82) on the debit
// only, so the credits fall short of the debits by that money.
TEST_P(PayDaysJournalTest, ThePayRunBooksThePayDaysLessTheHolidaysWorkedAndTheAccruedOvertime)
{
    createCompany(QStringLiteral("GLPD"), QStringLiteral("GEL PAY DAYS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLPD"), period, [&](shell::TFormMain& main) {
        QList<Hire> staff = categoryStaff();
        staff[2].shiftWorker = true;
        QStringList shownAfter;
        paidWithOvertimeOf(main, "GEL", staff, {{"2", "OT 1.5", "1.5"}},
                           {{QStringLiteral("E001"), {QStringLiteral("10")}},
                            {QStringLiteral("E002"), {QStringLiteral("4.5")}},
                            {QStringLiteral("E003"), {QStringLiteral("6")}}},
                           shownAfter, [&] {
                               leave(main, "E002", "NPL", "16/12/2026", "1", "16/12/2026");
                               leave(main, "E001", "COMP", "17/12/2026", "1", "17/12/2026");
                           });
        EXPECT_EQ(shownAfter, (QStringList{QStringLiteral("E001 27.00 314.70"), QStringLiteral("E002 27.00 106.20"),
                                           QStringLiteral("E003 27.00 188.82")}));
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLPD"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"9300", "Regular hours", "P"},
                           {"9400", "Regular hours offset", "B"},
                           {"9100", "NPL hours", "P"},
                           {"9200", "NPL hours offset", "B"},
                           {"9500", "Overtime hours", "P"},
                           {"9600", "Overtime hours offset", "B"},
                           {"6500", "Accrued overtime", "P"}});
        keepGlLines(main,
                    {{"D", "REGWORK", "Regular hours", "9300", {}},
                     {"C", "REGWORK", "Regular hours offset", "9400", {}},
                     {"D", "MGTNPL", "NPL hours", "9100", {}},
                     {"C", "MGTNPL", "NPL hours offset", "9200", {}},
                     {"D", "ACC_OT", "Accrued OT hours", "9500", {}},
                     {"C", "ACC_OT", "Accrued OT hours offset", "9600", {}},
                     {"D", "ACC_OT$", "Accrued OT amount", "6500", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        expectJournals(main, "GEL", {
            {"PY50 - PAY RUN",
             {QStringLiteral("C | 9200 | MGTNPL | PY50(C) NPL Taken Hours | 0.00 | 8.00"),
              QStringLiteral("C | 9400 | REGWORK | PY50(B) REGULAR WORK HRS | 0.00 | 632.00"),
              QStringLiteral("C | 9600 | ACC_OT | ACCRUED OT | 0.00 | 20.50"),
              QStringLiteral("D | 6500 | NONE | ACC_OT$2 | OT 1.5 NONE NONE Pay Run | 609.72 | 0.00"),
              QStringLiteral("D | 9100 | NONE | MGTNPL | NPL Taken Hrs NONE NONE Pay Run | 8.00 | 0.00"),
              QStringLiteral("D | 9300 | NONE | REGWORK | Regular Work Hrs NONE NONE Pay Run | 632.00 | 0.00"),
              QStringLiteral("D | 9500 | NONE | ACC_OT2 | OT 1.5 NONE NONE Pay Run | 20.50 | 0.00"),
              QStringLiteral("Total | 1,270.22 | 660.50")}},
        });
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(PayDaysJournalTest);

} // namespace
} // namespace velto::acceptance
