#pragma once
// The payroll and computed columns of a user-defined report run: the value
// of a column over the pay records (P_HTRX, YTDEMPL), the pay lines of the
// detail tables (P_DTRXAW for "ALLW", P_DTRXOT, P_DTRXSF, P_DTRXRD,
// P_DTRXNH, P_DTRXND, P_DTRXAS), the standing allowances and the medical
// claims, for a tabular report (the login period) or a financial one (a
// period range per column); and the computed columns 9000 to 9005 with
// their formula.
//
// The pay rows a run needs are read once, one query per source table over
// the report's periods, and kept by employee; each column's value is then
// worked out in memory. Amounts are exact (Money).

#include "reports/udr/definitions.h"
#include "reports/udr/run_options.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace velto::db {
class Database;
class Query;
}
namespace velto::script {
class Engine;
class Value;
}

namespace velto::reports::udr {

// The source table of a payroll column ("ALLW" reads P_DTRXAW); empty for
// a column that is not a payroll column.
QString PayrollSourceTable(const QString& database1);
// The column of the source that holds the code the column looks for
// (ALLW_DED_CODE, OTTYPE, ...); empty for P_HTRX and YTDEMPL.
QString PayrollKeyColumn(const QString& sourceTable);

struct PayrollColumnContext {
    QString loginPeriod;      // "YYYYMM"
    bool financial = false;   // RTPHD TYPE "F"
    PayPeriodChoice payPeriod;
};

// What the columns read of the employee.
struct PayrollEmployee {
    QString empNo;
    QString benefitScheme;
    QDate hired;
    QDate termination;
};

class PayrollColumns {
public:
    // Reads the pay rows of every payroll column of the report.
    PayrollColumns(db::Database& db, PayrollColumnContext ctx, const QList<ReportColumn>& columns);
    ~PayrollColumns();

    // The column's value for the employee: Money, or text for a currency
    // code column ("C").
    db::Value value(const ReportColumn& column, const PayrollEmployee& e);

private:
    struct Source;
    struct Row {
        QString period;
        QString cycle;
        QString key;
        const db::Value* values;   // the row's fields, in the source's order
    };
    struct ColumnPlan;
    Source& source(const QString& table);
    std::span<const Row> rowsOf(Source& s, const QString& empNo);
    const ColumnPlan& planOf(const ReportColumn& c);
    QStringList codesOf(const QString& code) const;
    Money rowValue(const Source& s, const Row& r, const QString& field, const QString& empNo);
    std::function<Money(const Row&)> fieldReader(const Source& s, const QString& field, const QString& empNo);
    Money standingAllowance(const QString& empNo, const QString& code);
    Money medical(const ReportColumn& c, const PayrollEmployee& e);
    Money claimed(const QString& empNo, const QString& code, QDate from, QDate to);

    db::Database& db_;
    PayrollColumnContext ctx_;
    std::vector<std::unique_ptr<Source>> sources_;
    QHash<QString, QString> groupOf_;          // allowance code -> its report group (ALLOWNCE.RPTCODE)
    QHash<QString, QStringList> members_;       // group head -> the other codes of its group
    QHash<const ReportColumn*, std::shared_ptr<ColumnPlan>> plans_;
    QHash<QString, QString> shiftMode_;         // emp|period|cycle -> YTDEMPL.GRP_C_SHIFT
    bool shiftModeRead_ = false;
    std::unique_ptr<db::Query> standing_;
    std::unique_ptr<db::Query> claims_;
};

// The computed columns of one work row: values by work-column name
// ("field4" ...). A FORMULA column whose operands name no column raises
// velto::Error "Error, missing From To field variable !".
class ComputedColumns {
public:
    ComputedColumns();
    ~ComputedColumns();
    // A + B (9000), A - B (9001), the sum of the columns from..to (9002),
    // the first minus each later one (9003), A x B (9004), A / B (9005; 0
    // for a zero divisor), rounded to cents; then the column's formula,
    // when it has one, run with A01 the result (a failing formula gives
    // "0.00"). Numbers come back as Money, a formula's result as text.
    db::Value value(const ReportColumn& column, const QHash<QString, db::Value>& row);

private:
    std::unique_ptr<script::Engine> engine_;
    script::Value* a01_ = nullptr;
};

// A work-row value as an amount (text read as a number, else 0).
Money AmountOf(const db::Value& v);

} // namespace velto::reports::udr
