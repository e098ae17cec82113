#pragma once
// An employee's year-to-date record as the payroll user keys it in: the
// year's pay totals (YTDPHTX), the amounts by allowance and deduction code
// (YTDAW) and the frequencies of overtime, shift, rest-day, no-pay and
// absence (YTDDTL), all under the four-digit year of the login period.
// Recalculate derives the year's totals and its ordinary and additional
// wages for CPF; the distribution (ytd_distribution.h) spreads the record
// over the months.

#include "common/sql/sql_filter.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::module {

struct YtdEmployee {
    QString empNo, name, payType, payGroup, isSemiMonth, fundLevy;
    QDate hired, termination, lastPayment, dob, prApproved;
};

// The texts of the information panels for an employee.
struct YtdEmployeePanels {
    QString payGroup, firstPeriodTo, paid, type, fundLevy;
};
// previousType / previousFundLevy: what the panels showed before; a pay
// type the list does not name, and fund class "PR", leave them unchanged.
YtdEmployeePanels ShowEmployeeInfo(const YtdEmployee& e, const QString& logonPeriod, const QString& previousType,
                                   const QString& previousFundLevy);

// The year header: amounts by column name.
struct YtdHeader {
    QString year, empCode;
    QHash<QString, Money> amounts;
    Money value(const QString& column) const { return amounts.value(column); }
    void set(const QString& column, Money v) { amounts.insert(column, v); }
};
// The columns the user keys in, in screen order.
const QStringList& YtdHeaderInputColumns();
// The totals Recalculate writes.
const QStringList& YtdHeaderTotalColumns();

struct YtdAllowanceRow {
    qint64 rid = 0;
    QString code;
    QString description;  // of the year's allowance code; empty for another code
    QString fund;         // its IS_FUND ("T" column)
    Money amount;
};

struct YtdFrequencyRow {
    qint64 rid = 0;
    QString category;
    qint64 id = 0;
    QString description;
    double frequency = 0;
};

struct YtdAllowanceCode {
    QString code, description, fund, tax, ot, npl, grp, nsp;
};

// The year's ordinary and additional wages for CPF left by Recalculate.
struct YtdWages {
    Money ordinary, additional;
};

// How the wage items of a year go into the CPF wages: the first overtime
// and shift type's IS_FUND, the year's RESTDAY_FUND, and the year's
// allowance codes.
class YtdWageRules {
public:
    YtdWageRules(db::Database& db, const QString& year);

    QString overtimeFund, shiftFund, restDayFund;
    QHash<QString, YtdAllowanceCode> codes;   // by code

    struct Sums {
        Money ow, aw, grossAdjustment, allowances, deductions;
    };
    // OW and AW of the basic, no-pay, overtime, shift and rest-day amounts,
    // and the allowance rows (code, amount) counted by their codes: rows of
    // codes the year does not have count for nothing.
    Sums sum(Money basic, Money totalNpl, Money ot, Money shift, Money restDay,
             const QList<std::pair<QString, Money>>& allowances) const;
};

// What the user types into an amount of the editor (a header field or the
// "Amount" of an allowance row): an optional minus, up to eleven digits and at
// most two decimals; empty is 0. Anything else raises InputError naming the
// text, so the stored amount stays.
Money YtdAmountFromText(const QString& text);
// A frequency (hours or days of the year): 0 to the hours of a leap year,
// at most two decimals; empty is 0. Anything else raises InputError.
double YtdFrequencyFromText(const QString& text);
inline constexpr int kYtdMaxFrequency = 8784;

class YtdEditor {
public:
    // employeeFilter: the host's employee filter (bound values, checked
    // columns), appended to the user's employee list. mayWrite: the user's
    // write right on the command; without it nothing is stored.
    YtdEditor(db::Database& db, QString userId, int year, int month, common::SqlFilter employeeFilter = {},
              bool mayWrite = true);

    db::Database& database() const { return db_; }
    const QString& logonPeriod() const { return period_; }
    const QString& year() const { return year_; }
    int month() const { return month_; }
    bool mayWrite() const { return write_; }
    // "Sorry, Access Denied!" without the write right.
    void requireWrite() const;

    // The user's employees of the year, by number or by name.
    QList<YtdEmployee> employees(bool byName = false) const;
    // The employee of the list, found without regard to case.
    std::optional<YtdEmployee> employee(const QString& empNo) const;

    // The employee's year header, appended empty when there is none, and
    // his frequency rows made from the year's set-up (existing frequencies
    // kept). Without the write right only what is stored is read.
    YtdHeader LoadEmployeeYtd(const QString& empNo);
    void EnsureYtdDetailRows(const QString& empNo);
    YtdHeader header(const QString& empNo) const;
    void saveHeader(const YtdHeader& header);

    // Recalculate: the header's totals from its amounts and the employee's
    // allowance rows; CPF_WAGE only for fund classes "CLASS1" and "PR".
    YtdWages RecalculateYtdTotals(YtdHeader& header, const YtdEmployee& employee) const;

    QList<YtdAllowanceCode> allowanceCodes() const;
    QList<YtdAllowanceRow> allowances(const QString& empNo) const;
    // A new row (an empty code is allowed); "Invalid Allowance code !" for
    // a code the year does not have. Returns the row's RID.
    qint64 addAllowance(const QString& empNo, const QString& code, Money amount);
    void setAllowance(qint64 rid, const QString& code, Money amount);
    void removeAllowance(qint64 rid);

    // The employee's frequency rows of a category ("OT", "SHIFT", "RD",
    // "NPL Day-C", "NPL Hour-C"), by ID.
    QList<YtdFrequencyRow> frequencies(const QString& empNo, const QString& category) const;
    // A frequency outside 0 to kYtdMaxFrequency (or not a number) raises
    // InputError and changes nothing.
    void setFrequency(qint64 rid, double frequency);

private:
    QString checkedCode(const QString& code) const;

    db::Database& db_;
    QString userId_;
    QString period_, year_;
    int month_ = 0;
    common::SqlFilter filter_;
    bool write_ = true;
};

} // namespace velto::module
