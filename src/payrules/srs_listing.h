#pragma once
// The SRS contribution listing: per employee of the user's selection, the
// SRS items of a range of periods, written as a workbook whose first sheet
// takes the two title lines and whose second sheet takes one row per
// employee from row 5 (columns A to J).

#include "common/sql/sql_filter.h"
#include "platform/money.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrules {

struct SrsListingRow {
    int rowNo = 0;
    QString branchCode, costCentre, empNo, empName, newIc, bankAccountNo;
    Money employeeAmount, employerAmount, totalAmount;
};

struct SrsListingParams {
    QString userId;
    QString firstPeriod, lastPeriod;   // "YYYYMM"
    QString companyName;
    QString employerCode = QStringLiteral("SRSER");
    QString employeeCode = QStringLiteral("SRSEE");
    // The user's employee selection (query profile, query and company
    // selection, hidden wages), appended to the employee query.
    common::SqlFilter selection;
};

// The rows in branch, cost-centre and employee order; an empty listing is
// one empty row (number 0).
QList<SrsListingRow> BuildSrsRows(db::Database& db, const SrsListingParams& p);

// The workbook at target (replaced). Title: the company name, then
// "SRS Contribution Report for month of " and the first period's month
// ("MMM yyyy").
void ExportSrsListing(db::Database& db, const SrsListingParams& p, const QString& target);

// The listing into the detail ("Detail", exactly) or the summary template
// of templateFolder ("pivotDetail.xlsx", "pivotSummary.xlsx"), copied to
// target and filled: the titles on its first sheet, the rows on its second,
// everything else of the template kept. Without the template the plain
// workbook of ExportSrsListing is written.
void ExportPivotWorkbook(db::Database& db, const SrsListingParams& p, const QString& target, const QString& kind,
                         const QString& templateFolder);

// The codes of the employer's and employee's SRS items from the company's
// settings (VORKEN/SRSER, VORKEN/SRSEE), the defaults when empty.
void LoadSrsCodes(db::Database& db, SrsListingParams& p);

} // namespace velto::payrules
