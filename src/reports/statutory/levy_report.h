#pragma once
// The levy report of the login period: per employee the skills development
// levy (SDF, paid as SDL in whole dollars) and the foreign worker levy with
// the wages the levy rests on and the national-service pay item, and the
// amounts to pay at the end.

#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/report_params.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports {

// "Print By": "SDF" (S), "FWL" (F), "SDF & FWL" (B).
enum class LevyPrintBy { Sdf, Fwl, Both };
// "Sorted By": "Employee#" or "Employee Name#".
enum class LevySortBy { EmployeeNo, EmployeeName };

struct LevyReportOptions {
    LevyPrintBy printBy = LevyPrintBy::Both;
    LevySortBy sortBy = LevySortBy::EmployeeName;
};

struct LevyReportRow {
    QString empNo, name, newIc, workPass;
    Money sdfWage, nsp, sdf, fwl;
    // The user may not see this employee's wages: the wage columns, the
    // national-service pay and the levy worked out of the wage print masked.
    bool wageHidden = false;
    Money cpfNsp() const { return sdfWage + nsp; }
};

struct LevyReport {
    LevyReportOptions options;
    QString heading;        // the report company name, with the CPF reference chosen
    QString title;          // "SDF /FWL REPORT FOR THE MONTH OF  MARCH 2026 /End"
    QString queryCode, userId;
    bool byNric = false;    // the customer lists the NRIC and "Total Wages"
    QList<LevyReportRow> rows;

    Money sdfTotal() const;
    Money fwlTotal() const;
    // The SDL is paid in whole dollars.
    Money sdlToPay() const;
};

// The pay item of national-service pay: the year's CP38_CODE, "NSP" when
// it is empty or the year has no row.
QString LevyNationalServiceCode(db::Database& db, const QString& year);

// The employees of the session's period whose levies (or, for both,
// national-service pay) are not zero, summed over all runs of the period.
LevyReport BuildLevyReport(db::Database& db, const ReportSession& session, const LevyReportOptions& options);

// The report as it prints: A4 portrait, the columns of the choice, the
// totals and the amounts to pay.
report::PreparedReport LevyReportDefinition(const LevyReport& levy, const QDateTime& printedAt = {});

} // namespace velto::reports
