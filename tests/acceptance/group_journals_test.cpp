// A created company whose GL ID books the leave and hours of its management
// and rank-and-file categories: the overtime type kept in "Company Setup",
// the hours typed into "Modify Pay Record", the annual leave bands of the
// two categories in "Leave Allocation" and the leave taken in "Leave
// Record"; each of the GL ID's statistical journals is previewed from
// "Journal Report" and agrees with the leave ledger the leave record shows.
#include "acceptance_hours.h"

namespace velto::acceptance {
namespace {

class GroupJournalsTest : public HoursJournalTest {};

// The daily rates are 153.85 (4,000.00) and 115.38 (3,000.00) both ways:
// salary / 26 and 12 × salary / 312.
TEST_P(GroupJournalsTest, LeaveAndOvertimeOfTheManagementAndRankAndFileAgreeWithTheLeaveLedger)
{
    createCompany(QStringLiteral("JXLV"), QStringLiteral("GROUP LEAVE PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JXLV"), period, [&](shell::TFormMain& main) {
        paidWithOvertime(main, "JEX", [&] {
            allocateAnnualLeave(main, QStringLiteral("MGT"));
            allocateAnnualLeave(main, QStringLiteral("R&F"));
            leave(main, "E001", "ANNU", "14/12/2026", "2", "15/12/2026");
            leave(main, "E002", "ANNU", "14/12/2026", "1", "14/12/2026");
            leave(main, "E003", "ANNU", "14/12/2026", "1", "14/12/2026");
            leave(main, "E001", "COMP", "17/12/2026", "1", "17/12/2026");
            leave(main, "E002", "EXAM", "16/12/2026", "2", "17/12/2026");
            leave(main, "E003", "COMP", "16/12/2026", "1", "16/12/2026");
        });
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JXLV"), period, [&](shell::TFormMain& main) {
        // The ledger the journals value: 14 days to date for each, 2 taken
        // by the manager and 1 by the rank-and-file hand.
        EXPECT_EQ(ledger(main, QStringLiteral("E001"), QStringLiteral("ANNU")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("12.00")}));
        EXPECT_EQ(ledger(main, QStringLiteral("E002"), QStringLiteral("ANNU")),
                  (QStringList{QStringLiteral("14.00"), QStringLiteral("1.00"), QStringLiteral("13.00")}));

        QStringList seen;
        keepGlTable(main, {{"6300", "Annual leave", "P"},
                           {"2300", "Leave provision", "B"},
                           {"6400", "Other leave", "P"},
                           {"2400", "Other leave provision", "B"},
                           {"9100", "Leave hours", "P"},
                           {"9200", "Leave hours offset", "B"},
                           {"9500", "Overtime hours", "P"},
                           {"9600", "Overtime hours offset", "B"}});
        keepGlLines(main,
                    {{"D", "COMP", "Compassionate leave", "6400", {}},
                     {"D", "EXAM", "Examination leave", "6400", {}},
                     {"C", "LVTAKEN", "Other leave taken", "2400", {}},
                     {"D", "OTHRS", "OT hours", "9500", {}},
                     {"C", "OTHRS", "OT hours offset", "9600", {}},
                     {"D", "ANLEARN", "AL earned", "6300", {}},
                     {"C", "ANLEARN", "AL earned provision", "2300", {}},
                     {"D", "VACATION", "AL taken", "6300", {}},
                     {"C", "VACATION", "AL taken provision", "2300", {}},
                     {"D", "HR", "AL hours", "9100", {}},
                     {"C", "HR", "AL hours offset", "9200", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        expectJournals(main, "JEX", {
            // The leave other than annual of every category, E003's too, at
            // 12 × salary / 312 a day, a line for each leave code: the
            // compassionate days of E001 and E003, 153.85 each, and E002's 2
            // examination days.
            {"PY50(B) All Other Leave takern ( in $)",
             {QStringLiteral("C | 2400 | LVTAKEN | PY50(B) All other leave taken (in $) | 0.00 | 538.46"),
              QStringLiteral("D | 6400 | NONE | COMP | PY50(B) NONE NONE COMP | 307.70 | 0.00"),
              QStringLiteral("D | 6400 | NONE | EXAM | PY50(B) NONE NONE EXAM | 230.76 | 0.00"),
              QStringLiteral("Total | 538.46 | 538.46")}},
            // The two categories' overtime hours: 10 + 4.5, not E003's 6.
            {"PY51(B) OT Hours",
             {QStringLiteral("C | 9600 | OTHRS | PY51(B) OT hours offset | 0.00 | 14.50"),
              QStringLiteral("D | 9500 | NONE | OTHRS | PY51(B) NONE NONE OT hours | 14.50 | 0.00"),
              QStringLiteral("Total | 14.50 | 14.50")}},
            // Earned: the ledger's 14 days to date of each at salary / 26,
            // 2,153.90 + 1,615.32. Taken: 2 × 153.85 + 1 × 115.38. E003's
            // day is not counted.
            {"PY53 Annual leave Earned/Taken",
             {QStringLiteral("C | 2300 | ANLEARN | PY53 AL Earned DEC 2026 AL earned provision | 0.00 | 3,769.22"),
              QStringLiteral("C | 2300 | VACATION$ | PY53 AL taken $ AL taken provision | 0.00 | 423.08"),
              QStringLiteral("D | 6300 | NONE | ANLEARN | PY53 AL Earned DEC 2026 NONE NONE AL earned | 3,769.22 | 0.00"),
              QStringLiteral("D | 6300 | NONE | VACATION$ | PY53 AL taken $ NONE NONE | 423.08 | 0.00"),
              QStringLiteral("Total | 4,192.30 | 4,192.30")}},
            // The three annual leave days of the two categories at the pay
            // group's 8 hours.
            {"PY53(B) Management AL Hour",
             {QStringLiteral("C | 9200 | HR | PY53 AL taken hours | 0.00 | 24.00"),
              QStringLiteral("D | 9100 | NONE | HR | PY53 AL taken hours NONE NONE | 24.00 | 0.00"),
              QStringLiteral("Total | 24.00 | 24.00")}},
        });
    })) << texts().toStdString();
}

// The same company under the GL ID QZW: the hours of the pay records and
// the leave taken, and the overtime typed into the pay records by overtime
// type, hours and money.
TEST_P(GroupJournalsTest, ComputedAndOvertimeHoursAndTheAccruedOvertimeFromThePayRecords)
{
    createCompany(QStringLiteral("QZCO"), QStringLiteral("QUAY HOURS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("QZCO"), period, [&](shell::TFormMain& main) {
        paidWithOvertime(main, "QZW", [&] {
            leave(main, "E002", "EXAM", "16/12/2026", "2", "17/12/2026");
            leave(main, "E003", "COMP", "16/12/2026", "1", "16/12/2026");
        });
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("QZCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"9300", "Productive hours", "P"},
                           {"9400", "Productive hours offset", "B"},
                           {"9500", "Overtime hours", "P"},
                           {"9600", "Overtime hours offset", "B"},
                           {"6500", "Accrued overtime", "P"},
                           {"2500", "Overtime payable", "B"}});
        keepGlLines(main,
                    {{"D", "PRODHRS", "Productive hours", "9300", {}},
                     {"C", "PRODHRS", "Productive hours offset", "9400", {}},
                     {"D", "OTHRS", "OT hours", "9500", {}},
                     {"C", "OTHRS", "OT hours offset", "9600", {}},
                     {"D", "ACC_OT", "Accrued OT hours", "9500", {}},
                     {"C", "ACC_OT", "Accrued OT hours offset", "9600", {}},
                     {"D", "ACC_OT$", "Accrued OT amount", "6500", {}},
                     {"C", "ACC_OT$", "Accrued OT payable", "2500", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        expectJournals(main, "QZW", {
            // Computed hours of all but the manager: the 27 pay days less
            // the leave days, at 8 hours, E002 (27 - 2) × 8 and E003 (27 -
            // 1) × 8; then the overtime hours of every category by type.
            {"PY51(B) R&F Computed and OT Hours",
             {QStringLiteral("C | 9400 | PRODHRS | PY51(B) COMPUTED HRS Productive hours offset | 0.00 | 408.00"),
              QStringLiteral("C | 9600 | OTHRS | PY51(B) OT HOURS OT hours offset | 0.00 | 20.50"),
              QStringLiteral("D | 9300 | NONE | PRODHRS | PY51(B) NONE NONE COMPUTED HRS Productive hours | 408.00 | 0.00"),
              QStringLiteral("D | 9500 | NONE | OTHRS2 | PY51(B) NONE NONE OT 1.5 OT hours | 20.50 | 0.00"),
              QStringLiteral("Total | 428.50 | 428.50")}},
            // The hours and the money of the pay records' overtime:
            // 314.70 + 106.20 + 188.82.
            {"PY52 Accrual OT",
             {QStringLiteral("C | 2500 | ACC_OT$ | Accrued OT$  Accrued OT payable | 0.00 | 609.72"),
              QStringLiteral("C | 9600 | ACC_OT | Accrued OT  Accrued OT hours offset | 0.00 | 20.50"),
              QStringLiteral("D | 6500 | NONE | ACC_OT$2 | Accrued OT$ NONE NONE OT 1.5 Accrued OT amount | 609.72 | 0.00"),
              QStringLiteral("D | 9500 | NONE | ACC_OT2 | Accrued OT NONE NONE OT 1.5 Accrued OT hours | 20.50 | 0.00"),
              QStringLiteral("Total | 630.22 | 630.22")}},
            // No window keeps the customer's hour transactions: only the
            // overtime pass books.
            {"PY51(B) R&F Productive and OT Hours",
             {QStringLiteral("C | 9600 | OTHRS | PY51B OT HOURS OT hours offset | 0.00 | 20.50"),
              QStringLiteral("D | 9500 | NONE | OTHRS2 | PY51B NONE NONE OT 1.5 OT hours | 20.50 | 0.00"),
              QStringLiteral("Total | 20.50 | 20.50")}},
        });
    })) << texts().toStdString();
}

// Under the GL ID GEL the overtime and shift allowance accrual counts the
// hours of the time clock, which no window of the program keeps: the 20.50
// hours typed into the pay records accrue nothing.
TEST_P(GroupJournalsTest, TheTimeClockAccrualBooksNoneOfThePayRecordsOvertime)
{
    createCompany(QStringLiteral("GLCO"), QStringLiteral("GEL CLOCK PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLCO"), period, [&](shell::TFormMain& main) {
        paidWithOvertime(main, "GEL", [] {});
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GLCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        keepGlTable(main, {{"6500", "Accrued overtime", "P"}, {"2500", "Overtime payable", "B"}, {"9500", "Overtime hours", "P"}});
        keepGlLines(main,
                    {{"D", "ACC_OT$", "Accrued OT amount", "6500", {}},
                     {"C", "CASHAMT", "Accrued payable", "2500", {}},
                     {"D", "ACC_OT", "Accrued OT hours", "9500", {}},
                     {"C", "ACC_OT", "Accrued OT hours offset", "9500", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        MessageAndPreviewCloser closer(seen);
        EXPECT_EQ(previewJournal(main, seen, QStringLiteral("PY68 - Accrual OT/Shift Allowance")),
                  QStringList{QStringLiteral("No record found")});
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(GroupJournalsTest);

} // namespace
} // namespace velto::acceptance
