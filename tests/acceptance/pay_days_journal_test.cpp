// The hours of a created company's pay records in the journals of its GL
// ID: the pay days less the public holidays worked and the overtime
// accrued after the pay run, and the management's productive hours; and
// the annual leave balance the leave windows make.
#include "acceptance_hours.h"

namespace velto::acceptance {
namespace {

class PayDaysJournalTest : public HoursJournalTest {};

// The pay-period journal's lines stay: the salaries and overtime of the
// month (4,000.00 + 3,000.00 + 4,000.00 + 609.72) on both sides, worded
// by line, cost centre and "Pay Run". Then 27 pay days at 8 hours less
// Christmas Day, a Friday of their six-day calendars: a whole day for
// E001, half a day for E002, whose calendar has it as a half day, and
// nothing for E003, a shift worker: (27 - 1 + 27 - 0.5 + 27) x 8. E002's
// day of unpaid leave is 8 hours; E001's compassionate day books nothing.
// The overtime of the pay records accrues by type in hours on both sides
// and in money (314.70 + 106.20 + 188.82) on the debit only, so the
// credits fall short of the debits by that money.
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
                               // E002 works Christmas Day as half a day.
                               EXPECT_EQ(keepCalendarDay(main, QStringLiteral("E002"), QStringLiteral("25/12/2026"),
                                                         QStringLiteral("H")),
                                         QStringLiteral("Total Working's Day : 26.50"));
                               leave(main, "E002", "NPL", "16/12/2026", "1", "16/12/2026");
                               leave(main, "E001", "COMP", "17/12/2026", "1", "17/12/2026");
                           });
        EXPECT_EQ(shownAfter, (QStringList{QStringLiteral("E001 27.00 314.70"), QStringLiteral("E002 27.00 106.20"),
                                           QStringLiteral("E003 27.00 188.82")}));
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLPD"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"6000", "Salaries", "P"},
                           {"2000", "Salaries payable", "B"},
                           {"9300", "Regular hours", "P"},
                           {"9400", "Regular hours offset", "B"},
                           {"9100", "NPL hours", "P"},
                           {"9200", "NPL hours offset", "B"},
                           {"9500", "Overtime hours", "P"},
                           {"9600", "Overtime hours offset", "B"},
                           {"6500", "Accrued overtime", "P"}});
        keepGlLines(main,
                    {{"D", "SAL", "Salaries", "6000", {QStringLiteral("BASIC"), QStringLiteral("OTAMT")}},
                     {"C", "SALPAY", "Salaries payable", "2000", {QStringLiteral("BASIC"), QStringLiteral("OTAMT")}},
                     {"D", "REGWORK", "Regular hours", "9300", {}},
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
             {QStringLiteral("C | 2000 | SALPAY | SALPAY Salaries payable  Pay Run | 0.00 | 11,609.72"),
              QStringLiteral("C | 9200 | MGTNPL | PY50(C) NPL Taken Hours | 0.00 | 8.00"),
              QStringLiteral("C | 9400 | REGWORK | PY50(B) REGULAR WORK HRS | 0.00 | 636.00"),
              QStringLiteral("C | 9600 | ACC_OT | ACCRUED OT | 0.00 | 20.50"),
              QStringLiteral("D | 6000 | NONE | SAL | SAL Salaries NONE NONE Pay Run | 11,609.72 | 0.00"),
              QStringLiteral("D | 6500 | NONE | ACC_OT$2 | OT 1.5 NONE NONE Pay Run | 609.72 | 0.00"),
              QStringLiteral("D | 9100 | NONE | MGTNPL | NPL Taken Hrs NONE NONE Pay Run | 8.00 | 0.00"),
              QStringLiteral("D | 9300 | NONE | REGWORK | Regular Work Hrs NONE NONE Pay Run | 636.00 | 0.00"),
              QStringLiteral("D | 9500 | NONE | ACC_OT2 | OT 1.5 NONE NONE Pay Run | 20.50 | 0.00"),
              QStringLiteral("Total | 12,883.94 | 12,274.22")}},
        });
    })) << texts().toStdString();
}

// The manager's pay days at 8 hours (no holiday taken off), his leave but
// the annual leave by code, and his overtime at single rate; the
// rank-and-file hand's and E003's are not the management's.
TEST_P(PayDaysJournalTest, ManagementProductiveHoursAreTheManagersPayDaysLeaveAndSingleRateOvertime)
{
    createCompany(QStringLiteral("QZPD"), QStringLiteral("QUAY MANAGERS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("QZPD"), period, [&](shell::TFormMain& main) {
        QStringList shownAfter;
        paidWithOvertimeOf(main, "QZW", categoryStaff(), {{"1", "OT 1.0", "1"}, {"2", "OT 1.5", "1.5"}},
                           {{QStringLiteral("E001"), {QStringLiteral("3"), QStringLiteral("10")}},
                            {QStringLiteral("E002"), {QStringLiteral("2"), QStringLiteral("4.5")}},
                            {QStringLiteral("E003"), {QStringLiteral("0"), QStringLiteral("6")}}},
                           shownAfter, [&] {
                               allocateAnnualLeave(main, QStringLiteral("MGT"));
                               leave(main, "E001", "ANNU", "14/12/2026", "2", "15/12/2026");
                               leave(main, "E001", "COMP", "17/12/2026", "1", "17/12/2026");
                               leave(main, "E001", "NPL", "18/12/2026", "1", "18/12/2026");
                               leave(main, "E002", "EXAM", "16/12/2026", "2", "17/12/2026");
                               leave(main, "E002", "NPL", "21/12/2026", "1", "21/12/2026");
                           });
        // 12 x salary / 2,288 an hour at single rate (20.98 and 15.73) and
        // at time and a half (31.47 and 23.60).
        EXPECT_EQ(shownAfter, (QStringList{QStringLiteral("E001 27.00 62.94 314.70"), QStringLiteral("E002 27.00 31.46 106.20"),
                                           QStringLiteral("E003 27.00 0.00 188.82")}));
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("QZPD"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"9300", "Regular hours", "P"},
                           {"9400", "Regular hours offset", "B"},
                           {"9100", "NPL hours", "P"},
                           {"9200", "NPL hours offset", "B"},
                           {"9150", "Other leave hours", "P"},
                           {"9250", "Other leave hours offset", "B"},
                           {"9500", "Overtime hours", "P"},
                           {"9600", "Overtime hours offset", "B"}});
        keepGlLines(main,
                    {{"D", "REGWORK", "Regular hours", "9300", {}},
                     {"C", "REGWORK", "Regular hours offset", "9400", {}},
                     {"D", "MGTNPL", "NPL hours", "9100", {}},
                     {"C", "MGTNPL", "NPL hours offset", "9200", {}},
                     {"D", "MGTOTHLV", "Other leave hours", "9150", {}},
                     {"C", "MGTOTHLV", "Other leave hours offset", "9250", {}},
                     {"D", "MGT_OT1", "Management OT hours", "9500", {}},
                     {"C", "MGT_OT1", "Management OT hours offset", "9600", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        expectJournals(main, "QZW", {
            {"PY51(A) Mgmt Productive Hours",
             {QStringLiteral("C | 9200 | MGTNPL | PY51(A) NPL Taken Hours  NPL hours offset | 0.00 | 8.00"),
              QStringLiteral("C | 9250 | COMP | PY51(A) OTHER Leave Taken Hours COMP Other leave hours offset | 0.00 | 8.00"),
              QStringLiteral("C | 9400 | REGWORK | PY51(A) REGULAR WORK HRS Regular hours offset | 0.00 | 216.00"),
              QStringLiteral("C | 9600 | MGT_OT1 | OT 1.0 Hours  Management OT hours offset | 0.00 | 3.00"),
              QStringLiteral("D | 9100 | NONE | MGTNPL | PY51(A) NPL Taken Hours NONE NONE  NPL hours | 8.00 | 0.00"),
              QStringLiteral("D | 9150 | NONE | COMP | PY51(A) OTHER Leave Taken Hours NONE NONE COMP Other leave hours | 8.00 | 0.00"),
              QStringLiteral("D | 9300 | NONE | REGWORK | PY51(A) NONE NONE REGULAR WORK HRS Regular hours | 216.00 | 0.00"),
              QStringLiteral("D | 9500 | NONE | MGT_OT1 | OT 1.0 Hours NONE NONE OT 1.0 Management OT hours | 3.00 | 0.00"),
              QStringLiteral("Total | 235.00 | 235.00")}},
        });
    })) << texts().toStdString();
}

// The balance of each one's annual leave at the end of December, at 12 x
// salary / 312 a day (153.85 and 115.38): the leave earned by the band of
// his category pro rata to the days served this year, the adjustment and
// the days brought forward kept in "Leave Entitlement", less the leave the
// ledger holds taken to date.
TEST_P(PayDaysJournalTest, TheAnnualLeaveBalanceIsTheLeaveEarnedAdjustedBroughtForwardLessTaken)
{
    createCompany(QStringLiteral("GLAL"), QStringLiteral("GEL LEAVE BALANCE PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLAL"), period, [&](shell::TFormMain& main) {
        QList<Hire> staff = categoryStaff();
        staff[1].hired = QDate(2026, 7, 1);
        categoryCompany(main, "GEL");
        hire(main, staff);
        // The adjustment is the entitlement row's, not kept by dated
        // records.
        setUpLeaveYear(main, 2026, {{"cboLeaveAdjust", "F"}});
        allocateAnnualLeave(main, QStringLiteral("MGT"));
        allocateAnnualLeave(main, QStringLiteral("R&F"), "12");
        leave(main, "E001", "ANNU", "14/12/2026", "2", "15/12/2026");
        leave(main, "E002", "ANNU", "14/12/2026", "1", "14/12/2026");
        leave(main, "E003", "ANNU", "16/11/2026", "1", "16/11/2026");
        leave(main, "E003", "ANNU", "14/12/2026", "1", "14/12/2026");
        EXPECT_EQ(adjustAnnualLeave(main, QStringLiteral("E001"), QStringLiteral("1.5"), QStringLiteral("0")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("13.50")}));
        EXPECT_EQ(adjustAnnualLeave(main, QStringLiteral("E003"), QStringLiteral("0"), QStringLiteral("3")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("15.00")}));
        EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLAL"), period, [&](shell::TFormMain& main) {
        // The ledger "Leave Record" shows; E002's months served from July
        // earn 6 days there, 12 x 184 / 365 = 6.0493 in the journal.
        EXPECT_EQ(ledger(main, QStringLiteral("E001"), QStringLiteral("ANNU")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("13.50")}));
        EXPECT_EQ(ledger(main, QStringLiteral("E002"), QStringLiteral("ANNU")),
                  (QStringList{QStringLiteral("6.00"), QStringLiteral("1.00"), QStringLiteral("5.00")}));
        EXPECT_EQ(ledger(main, QStringLiteral("E003"), QStringLiteral("ANNU")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("15.00")}));

        QStringList seen;
        keepGlTable(main, {{"6300", "Annual leave", "P"}, {"2300", "Leave provision", "B"}});
        keepGlLines(main, {{"D", "ANLBAL", "AL balance", "6300", {}}, {"C", "ANLBAL", "AL balance provision", "2300", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        // E001 (14 + 1.5 - 2) x 153.85 = 2,076.975; E002 (6.0493 - 1) x
        // 115.38 = 582.5882; E003, of no category, the company's own bands
        // (14 days from the eighth year): (14 + 3 - 2) x 153.85 = 2,307.75.
        expectJournals(main, "GEL", {
            {"JE16 - ANNUAL LEAVE BALANCE",
             {QStringLiteral("C | 2300 | ANLBAL | JE16 AL Earned DECEMBER 2026 | 0.00 | 4,967.32"),
              QStringLiteral("D | 6300 | NONE | ANLBAL | AL Balance DEC 2026 NONE NONE | 4,967.32 | 0.00"),
              QStringLiteral("Total | 4,967.32 | 4,967.32")}},
        });
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(PayDaysJournalTest);

} // namespace
} // namespace velto::acceptance
