#include "reports/statutory/retirement_sheets.h"

#include "common/files/excel_writer.h"
#include "common/sql/employee_sql.h"
#include "payrules/employee_service.h"
#include "payrules/mso_util.h"
#include "payrules/srs_listing.h"

namespace velto::reports {

namespace {

// The query selection and the company selection, then the hidden wages:
// both workbooks show wages.
common::SqlFilter retirementSelection(const ReportSession& s)
{
    common::SqlFilter f;
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    return f;
}

} // namespace

void GenerateMsoCheckingSheet(db::Database& db, const ReportSession& s, ui::Prompt& prompt, const QString& fileName)
{
    payrules::EmployeeServiceData employees(db);
    const QStringList selected = employees.PayEmployees(s.period.editPeriod, s.user.userId, s.filters.queryProfileFilter,
                                                        retirementSelection(s));
    payrules::MsoUtil mso(db, payrules::MsoUtil::Mode::StoredWages);
    common::ExcelWriter xls(prompt);
    mso.ExportMsoListing(xls, fileName, QStringLiteral("Detail"), selected, s.period.editPeriod);
}

void GenerateSrsCheckingSheet(db::Database& db, const ReportSession& s, const QString& fileName, const QString& kind,
                              const QString& templateFolder)
{
    payrules::SrsListingParams p;
    p.userId = s.user.userId;
    p.firstPeriod = p.lastPeriod = s.period.editPeriod;
    p.companyName = s.companyHeading;
    payrules::LoadSrsCodes(db, p);
    p.selection.append(s.filters.queryProfileFilter);
    p.selection.appendText(QStringLiteral(" "));
    p.selection.append(retirementSelection(s));
    payrules::ExportPivotWorkbook(db, p, fileName, kind, templateFolder);
}

} // namespace velto::reports
