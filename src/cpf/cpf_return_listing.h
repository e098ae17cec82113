#pragma once
// The landscape CPF return listing of the login period: one line per paid
// employee with the CPF wages and contributions, the community-fund
// deductions and the skills development levy, grouped on up to two
// organisation levels and ordered by name or number within them.

#include "cpf/cpf_context.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::cpf {

// A grouping choice: the organisation column ("CATEGORY_CODE",
// "DEPARTMENT", "COST_CENTRE", "COMPANY", "SECTION_CODE", "DIVISION_CODE",
// "JOB_GRADE_CODE", "OCCUPATION_CODE") or "NA" for none.
struct CpfListingGroup {
    QString column = QStringLiteral("NA");
    QString caption;            // the list's shown text
    bool newPage = false;
    bool none() const { return column == QLatin1String("NA"); }
};

struct CpfReturnListingOptions {
    CpfListingGroup group1, group2;
    QString orderColumn = QStringLiteral("EMP_NAME");   // or "EMPCODE"
    bool newPagePerEmployee = false;
};

struct CpfReturnListingRow {
    QString empCode, name, account;
    QString department, costCentre, company, section, division, category, jobGrade, occupation;
    Money totalCpf;        // with the voluntary CPF
    Money cpfWage, ordinaryWage, additionalWage, employeeCpf, employerCpf;
    Money cdac, mosq, sinda, eucf, comc, voluntaryCpf;
    Money sdl;             // signed
    // What the line shows as the contribution: the total less voluntary CPF.
    Money contribution() const { return totalCpf - voluntaryCpf; }
    // The total wages: the CPF wages, or without them the OW and AW.
    Money totalWages() const { return cpfWage.isZero() ? ordinaryWage + additionalWage : cpfWage; }
    // The organisation code a group column names.
    QString codeOf(const QString& column) const;
};

// The code table category of a group column's descriptions ("DEP", ...),
// empty for the columns whose code is printed as it stands.
QString CpfListingCodeCategory(const QString& column);

struct CpfReturnListing {
    QString company, employerRef;
    QList<CpfReturnListingRow> rows;                // grouped and ordered
    // Code descriptions by category and code.
    std::function<QString(const QString& column, const QString& code)> describe;
};

// The user's listing rows in P_HIST1 (DESC01 "CPF_LSP"): every P_HIST1 row
// of the user is replaced by one row per listed employee, in one
// transaction; and read back grouped and ordered as the options say.
void WriteCpfListingRows(db::Database& db, const QString& userId, const QList<CpfReturnListingRow>& rows);
QList<CpfReturnListingRow> ReadCpfListingRows(db::Database& db, const QString& userId, const CpfReturnListingOptions& options);

// Reads the listing for the session's user and period, through the user's
// P_HIST1 rows. refreshStatus brings
// the user's employee rows up to date first; the progress window may end
// the row loop (the rows read so far are listed).
CpfReturnListing BuildCpfReturnListing(db::Database& db, const CpfSubmissionContext& context, ui::Prompt& prompt,
                                      ui::Progress& progress, const CpfReturnListingOptions& options,
                                      const std::function<void()>& refreshStatus);

} // namespace velto::cpf
