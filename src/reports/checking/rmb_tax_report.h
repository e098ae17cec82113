#pragma once
// The monthly RMB income-tax check: per employee the month's RMB total,
// the standard deduction of the period's law, the taxable income, the rate
// and tax of the law's bracket table, the bracket's quick-reckoning
// deduction, the tax the pay run withheld ("IIT") and the nett after it.
// Reads only.

#include "payrules/income_tax.h"
#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/report_params.h"

#include <QList>
#include <QString>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::reports {

// The monthly standard deduction of a period "YYYYMM" and the RMBTAX tax
// year whose brackets held then: 1,600 up to 200802, 2,000 up to 201108,
// 3,500 up to 201809 and 5,000 from 201810. The brackets of the first two
// are one table (the pay run's "2011"), the 3,500 law's is "2012", the
// 5,000 law's "2018".
struct RmbTaxLaw {
    Money deduction;
    QString taxYear;
};
RmbTaxLaw RmbTaxLawOf(const QString& period);

struct RmbTaxLine {
    QString empNo, name;
    Money gross;        // "Total RMB"
    Money deduction;    // 0 when the total is 0
    Money taxable;      // total less deduction, with its sign
    double rate = 0;    // percent of the bracket; 0 outside every bracket
    Money taxAmount;    // rate x taxable, to cents; the quick deduction not taken off
    Money quick;        // the bracket's quick-reckoning deduction
    Money withheld;     // the pay run's "IIT", as a positive amount
    Money nett;         // total less withheld
};

// One line from the employee's total and withheld tax: the bracket is the
// first (in the order given) that holds the whole part of the total less
// the law's deduction.
RmbTaxLine RmbTaxLineOf(Money gross, Money withheldSum, const QString& period,
                        const std::vector<payrules::IncomeTaxBracket>& brackets);

struct RmbTaxParams {
    QString period;               // the main window's period
    QString empFrom, empTo;       // both included
};

struct RmbTaxEmployee {
    QString empNo, name;
};

class RmbTaxReport {
public:
    RmbTaxReport(db::Database& db, const ReportSession& session);

    // The employees the user may see, by number: the range boxes' lists.
    QList<RmbTaxEmployee> employees() const;
    // The brackets of the period's law, in their stored order.
    std::vector<payrules::IncomeTaxBracket> brackets(const QString& period) const;
    // The lines of the period and range, by employee name.
    QList<RmbTaxLine> build(const RmbTaxParams& params) const;
    report::PreparedReport prepare(const RmbTaxParams& params, const QList<RmbTaxLine>& lines) const;

private:
    db::Database& db_;
    const ReportSession& session_;
};

} // namespace velto::reports
