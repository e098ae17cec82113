#pragma once
// Steps of the pay-period run that one customer's GL ID each adds: the
// public-holiday accrual and the worked-hours statistic of every employee,
// the manual GL lines, the claim lines with their GST on the lines of the
// employees' free-field codes, and the vacation accrual kept in a workbook.

#include "journal/allocation.h"
#include "journal/generic_poster.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::sheet {
class Sheet;
}
namespace velto::ui {
class Prompt;
}

namespace velto::journal {

class GlSetup;
class LineStore;

// The accrual of the month's public holidays: the daily rate (salary x 12
// / (days a week x 52), 6 decimals) times the holidays, to the cent.
Money PublicHolidayAccrual(Money monthlySalary, int daysPerWeek, int holidays);

struct HolidayAccrualEmployee {
    QString empCode, payType, category;
    QString costCentreCode, departmentCode;    // the employee's own
    Money monthlySalary;
    int daysPerWeek = 0;
    std::vector<CostCentreRow> costCentres;    // COSTCTR rows of the period
};

// The accrual on the credit line "A1" and the debit line "A2" of the
// accounts of GL line "PH" (a GL line of CONTROL "X" books on the employee's
// cost centre as account, his department as cost centre), shared over his
// cost centres; none for hourly paid employees or a month without holidays.
void PostPublicHolidayAccrual(const GlSetup& setup, const HolidayAccrualEmployee& e, int holidays, LineStore& store);

// The public holidays (PUBLIC) of the period's month.
int PublicHolidaysOfMonth(db::Database& db, int year, int month);

// The monthly salary (EMPSERV NEW_SALARY) and the working days a week
// (EMPLOYEE DAY_WORK_PERWEEK) of the employees visible to the user.
struct SalaryAndWeek {
    Money salary;
    int daysPerWeek = 0;
};
QHash<QString, SalaryAndWeek> ReadSalariesAndWeeks(db::Database& db, const QString& userId);

// The employees' overtime hours (P_DTRXOT OTHRS) of the period's cycles.
QHash<QString, double> ReadOvertimeHours(db::Database& db, const QString& period, const QStringList& cycles);

// Pay days x 8.8 and the overtime hours, 6 decimals.
double WorkedHours(Money payDays, double overtimeHours);

// The worked hours added to FAMOUNT of the debit line "1000" of the
// account of the employee's cost centre (GLHEADER CATEGORY = cost centre).
void PostWorkedHoursStatistic(const GlSetup& setup, const QString& costCentre, double hours, LineStore& store);

// The vacation and PTO accrual's set-up under the GL options: the account
// of the cost centres' lines (PARA1), of the offset (PARA2), the workbook
// (PARA3) and the first and last rows of the accrual (PARA4, PARA5) and of
// its reversal (PARA6, PARA7), 1-based; a row missing when its key is.
struct VacationAccrualSetup {
    QString accrualAccount, offsetAccount, workbook;
    std::optional<int> accrualFirst, accrualLast, reversalFirst, reversalLast;
};
VacationAccrualSetup VacationAccrualSetupOf(const QHash<QString, QString>& glOptions);

// The accrual of the worksheet: cost centres in column A, amounts in L. Each
// row's amount goes on the cost centre's line of the accrual account (a
// credit, a debit in the reversal) and the offset line without a cost
// centre on the other side, all lines of LINE 1 texted with the month; a
// negative cost-centre line turns to the other side. A block ends at its
// last row or after more than 10 blank cells in a row.
void PostVacationAccrual(const sheet::Sheet& sheet, const VacationAccrualSetup& setup, QDate period, ui::Prompt& prompt,
                         LineStore& store);
// The same from the fourth worksheet of the set-up's workbook; a workbook
// that cannot be read or has no such worksheet is an error line.
void PostVacationAccrualOfWorkbook(const VacationAccrualSetup& setup, QDate period, ui::Prompt& prompt, LineStore& store);

// The employees' pay-detail texts of the period's cycles by employee and pay
// item (upper-cased, joined by 0x1f); of rows of one item that differ, the
// first by the texts.
QHash<QString, PayDetailTexts> ReadPayDetailTexts(db::Database& db, const QString& period, const QStringList& cycles);
QString PayDetailKey(const QString& empCode, const QString& item);

} // namespace velto::journal
