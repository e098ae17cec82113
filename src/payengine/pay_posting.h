#pragma once
// The small services every pay step uses for one employee of a run: the
// pay-group period row, the levy and fund tests, the code-table lookups,
// find-or-append writers of one pay item (P_DTRXAW), the community-fund
// sum, the nett carried forward, the CPF reference of the items and the
// rate decimals. Each call names its employee, period and run code; the
// statements are prepared once per PayPosting and reused for every
// employee and item, so a run creates one PayPosting and keeps it.

#include "payengine/employee_window.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payengine {
struct PayItem;
}

namespace velto::payrun {

// The item a step posts to: one employee's rows of one period and run code.
struct PayItemScope {
    QString period;  // "YYYYMM"
    QString runCode; // the CYCLE column
    QString empCode;
};

// The PGRP_TRX row a run takes its window from.
struct PayGroupPeriodRow {
    QString payGroup;
    QString period;
    int total = 0;       // the week number of a weekly pay group
    QDate startDate;
    QDate midDate;
    QDate endDate;
    Money workDay1;
    Money workDay2;
    QDate otStartDate;
    QDate otMidDate;
    QDate otEndDate;
};

// The employee values the fund and levy tests read.
struct FundEmployee {
    QString empNo;
    QDate prApproveDate; // PR_APPROVE_DATE
    QString fundLevy;    // FUND_LEVY
};

// While the SRS contribution recomputes a record it stands in for the
// employee's PR approval date and fund levy code.
struct SrsFundOverride {
    QDate prApproveDate;
    QString fundLevy;
};

QDate PrApprovalDate(const FundEmployee& employee, const SrsFundOverride* active = nullptr);
QString FundLevyCode(const FundEmployee& employee, const SrsFundOverride* active = nullptr);

// flagText is "X"; with the company's non-payable-fund switch on (CUSTOM
// PAYROLL/IS_FUND_NONPY) a caller that asks for the switch gets false.
bool IsFlaggedX(bool useNonPayableSwitch, bool isFundNonPayable, const QString& flagText);

// RateDecimals / RateFormat of the run year's parameters: 2 and "0.00",
// or 6 and "0.000000" when PAYPARA1 CODE5 is "6".
struct RateDecimals {
    int decimals = 2;
    QString format = QStringLiteral("0.00");
};
RateDecimals RateDecimalsFor(const QString& payPara1Code5);

// Community-fund item codes whose amounts SumCommunityFundItems adds.
bool IsCommunityFundCode(const QString& code);

// NO of an item the engine posts by code alone.
inline constexpr int kEngineItemNo = -9900;

class PayPosting {
public:
    explicit PayPosting(db::Database& db);
    ~PayPosting();
    PayPosting(const PayPosting&) = delete;
    PayPosting& operator=(const PayPosting&) = delete;

    db::Database& database() const { return db_; }

    // The pay-group period row of a run. A week code "1".."5" of the pay
    // group "WEEKLY" takes that week's row when both its dates are set;
    // a monthly run of "WEEKLY" with the weekly payroll on takes week 5,
    // else week 4, else the run code's row; otherwise the first row of
    // (pay group, period).
    std::optional<PayGroupPeriodRow> FindPayGroupPeriod(const QString& payGroup, const QString& period,
                                                        const QString& runCode, bool weeklyPayroll);

    // A foreign-worker-levy employee: never a PR, PR_ER, CLASS1 or VOL*
    // fund class, nor one with a PR approval date; else whether FW_LEVY has
    // (logon year, fund class) with category "FWL".
    bool IsLevyClassEmployee(const QString& fundClass, QDate prApprovalDate, int logonYear);

    // A column of CODE (category, code) / of the year's ALLOWNCE code, as
    // text; empty when the row is missing, and "NA" for a missing
    // "BACKNCPF". The column name is checked against the table.
    QString GetCategoryCodeField(const QString& category, const QString& code, const QString& columnName);
    QString GetAllowanceCodeField(const QString& code, int periodYear, const QString& columnName);

    // |column| of the employee's item (period, cycle, code); 0 without one.
    Money GetAllowanceDetailValue(const QString& empCode, const QString& period, const QString& cycle,
                                  const QString& code, const QString& columnName);

    // Sum of AMOUNT of the scope's CDAC, MOSQ, EUCF and SINDA items.
    Money SumCommunityFundItems(const PayItemScope& scope);

    // Find-or-append writers: an existing row keeps its NO. The first sets
    // AMOUNT (a new row gets NO -9900), the second AMOUNT, RATE and
    // FREQUENCY (a new row gets the given NO).
    void PostAllowanceDetailAmount(const PayItemScope& scope, Money amount, const QString& code);
    // The same, where `held` are the scope's item rows as they stand (in
    // code, NO, RID order): with at most one row of the code among them its
    // row is known without asking the table.
    void PostAllowanceDetailAmount(const PayItemScope& scope, Money amount, const QString& code,
                                   const QList<payengine::PayItem>* held);
    void PostAllowanceDetail(const PayItemScope& scope, int no, Money frequency, Money rate, Money amount,
                             const QString& code);

    // Replaces this run's "$NETT_CF" item by last period's nett carried
    // forward (minus last period's "$ADJU" amount, else last period's
    // end-of-month BANKAMT); no item when it is 0. Returns the value.
    Money CarryForwardNett(const PayItemScope& scope);

    // The CPF reference written into CPF_REF of every item of the scope:
    // the given reference, else the employee's SECTION_CODE, replaced by
    // EMPMISC CHAR1 in a mid-month run or CHAR2 when not empty. Raises
    // "Invalid none section Code Employee# <code>" for "NONE". The
    // employee's rows are read with the next employees of the window.
    QString SetCpfReference(const PayItemScope& scope, const QString& reference, const EmployeeWindow& window = {});

    // The run year's PAYPARA1 CODE5 decides.
    RateDecimals SetRateDecimals(const QString& year);

private:
    db::Query& statement(const QString& sql);
    // The engine's row of an allowance code: its amount set, or the row added.
    void setAllowanceAmount(qint64 rid, Money amount);
    void insertAllowanceAmount(const PayItemScope& scope, Money amount, const QString& code);
    // One employee-keyed reader per statement text ("IN (:WINDOW)").
    WindowedRows& windowed(const QString& sql, const QString& keyColumn, const QString& table);
    void checkColumn(const QString& table, const QString& column);

    db::Database& db_;
    QHash<QString, std::shared_ptr<db::Query>> statements_;
    QHash<QString, std::shared_ptr<WindowedRows>> windowed_;
};

} // namespace velto::payrun
