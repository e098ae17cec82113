#pragma once
// The leave and provision journals: the pay month's leave taken and
// earned, the annual leave balance, the leave-balance provision and the
// bonus accrual, valued at each employee's daily rate from the program's
// own leave ledger (EMP_LVTX) and leave rows (LEAV_TRX), and posted in
// pairs of debit and credit lines through the statistical line routines.

#include "journal/journal_context.h"
#include "journal/journal_run.h"

#include <QDate>

#include <vector>

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

// The annual leave taken in the month in money and hours ("ALTAKEN$",
// "ALTAKEHR"), then every other leave taken in money and hours on lines of
// the leave code.
JournalResult PostLeaveTakenJournals(const JournalRunContext& ctx, ui::Progress& progress);
// The leave taken in the month but annual and unpaid leave, in money, on
// the line of its leave code against "LVTAKEN". groupBySection: the header
// lines are kept by section, category and cost centre (else by category,
// section and cost centre), and a missing line is named by its leave code.
JournalResult PostLeaveTakenValueJournal(const JournalRunContext& ctx, ui::Progress& progress, bool groupBySection = false);
// The annual leave earned in the month ("ANLEARN") and taken ("VACATION$",
// and in hours "HR" for category MGT).
JournalResult PostLeaveAccrualJournal(const JournalRunContext& ctx, ui::Progress& progress);
// Each active employee's annual leave balance at the end of the month on
// "ANLBAL".
JournalResult PostLeaveEntitlementJournal(const JournalRunContext& ctx, ui::Progress& progress);
// The annual leave balance as a provision with its employer CPF ("ANLV",
// "ALCPF"), spread over the employee's cost centres.
JournalResult PostLeaveBalanceProvision(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress);
// The year's provisional bonus earned by the months served ("ACCB",
// "BCPF"); groupingField "CATEGORY_CODE" takes the bonus months of the
// category, any other of category, section and cost centre.
JournalResult PostBonusAccrualJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                                      const QString& groupingField);

// A service band of a leave scheme: years of service above from and up to
// to earn entitlement days a year.
struct LeaveBand {
    double from = 0, to = 0;
    Money entitlement;
};

struct LeaveBalanceInputs {
    QDate hired, changed, terminated;
    QString oldScheme;
    int year = 0, month = 0;
    std::vector<LeaveBand> bands;   // the employee's, in FROM order
    // The ledger's month (TXBF, TXTAKE): the days brought forward with the
    // year's adjustment and forfeit, and the days taken to date.
    Money broughtForward, taken;
};

struct LeaveBalance {
    Money entitlement;   // days a year of the band
    int daysServed = 0;
    Money earned;        // to 4 decimals
    Money days;          // earned + brought forward - taken
};

// The annual leave balance at the end of the month: earned pro rata to the
// days served this year (by 366 in a leap year), calendar years of service
// both counted.
LeaveBalance AnnualLeaveBalance(const LeaveBalanceInputs& in);

// The months of service this year (m) and those elapsed by the month (e)
// of a bonus accrual: hired this year after the 15th, the hire month does
// not count.
struct BonusService {
    int months = 12, elapsed = 0;
};
BonusService BonusServiceMonths(QDate hired, int year, int month);

// The accrual of bonus months x salary x e / 12, to 2 decimals.
Money BonusAccrual(Money bonusMonths, Money salary, const BonusService& service);

} // namespace velto::journal
