#pragma once
// Small services of the journal's line builder: the summary journal
// (GLCOST2 lines of the user by group, cost centre, GL line and sequence),
// a company's CPF distribution rows (P_HIST3), the user's mapped line
// description, a pay item's total of the period and the period's employer
// CPF totals.

#include "platform/money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;

struct SummaryLine {
    QString group;        // CHAR1
    QString costCentre;   // COST_CENTRE
    QString glLine;       // GLLINE
    QString sequence;     // LINE
    QString glCode;       // GLCODE
    QString description;  // GLDESC
    QString costCentreDesc;   // CST_DESC
    Money amount;
};

class SummaryJournal {
public:
    explicit SummaryJournal(const GlSetup& setup) : setup_(setup) {}

    // AddSummaryLine: adds to the line of (group, cost centre, GL line,
    // sequence; an empty sequence is "999") or opens it, with the cost
    // centre's description of the code category.
    void AddSummaryLine(const QString& group, const QString& description, Money amount, const QString& costCentre,
                        const QString& codeCategory, const QString& sequence, const QString& glLine);
    // AddSummaryLineByCode: the same with an account; an account of CONTROL
    // "T" groups by the pay item and adds the GLFILE description. An empty
    // sequence is refused ("Undefined Line#. GLcode : ").
    void AddSummaryLineByCode(const QString& glCode, const QString& description, const QString& sequence,
                              const QString& glLine, const QString& costCentre, const QString& group, Money amount,
                              const QString& payItem = {}, const QString& glFileDescr = {});

    const std::vector<SummaryLine>& lines() const { return lines_; }
    std::vector<SummaryLine>& lines() { return lines_; }
    // The user's GLCOST2 rows become these lines.
    void write(db::Database& db, const QString& userId) const;

private:
    SummaryLine& line(const QString& group, const QString& costCentre, const QString& glLine, const QString& sequence,
                      bool& found);

    const GlSetup& setup_;
    std::vector<SummaryLine> lines_;
};

// The department code of a company's CPF distribution: its first 3
// characters, a shorter code padded on the left with "0".
QString CompanyDepartmentCode(const QString& companyCode);
// AddCpfDistribution: adds the amount to the user's P_HIST3 row of the
// company's department code, category "NONE" and the cost centre.
void AddCpfDistribution(db::Database& db, const QString& userId, const QString& costCentre, const QString& companyCode,
                        Money amount);

// MappedUserDescription: the description, unless the user has a MAP_USERID
// (PASS): then it, the GL line's description, the period's month, the job
// level and the category's map code.
QString MappedUserDescription(db::Database& db, const GlSetup& setup, const QString& userId, const QString& description,
                              const QString& glLineDesc, const QString& period, const QString& jobLevel,
                              const QString& categoryCode);
// The user's MAP_USERID; none without the column or the user's row.
std::optional<QString> MappedUserId(db::Database& db, const QString& userId);
// MappedUserDescription of the user's MAP_USERID, read once for a run.
QString MappedUserText(const std::optional<QString>& mapUserId, const GlSetup& setup, const QString& description,
                       const QString& glLineDesc, const QString& period, const QString& jobLevel,
                       const QString& categoryCode);

// EmployeePayItemTotal: the employee's P_DTRXAW total of the item over
// every pay run of the period.
Money EmployeePayItemTotal(db::Database& db, const QString& empCode, const QString& period, const QString& item);

// The period's employer CPF of each employee (YTDEMPL of the cycles):
// "CPFEMPER", "#OWCPFER", "#AWCPFER".
class EmployerCpfTotals {
public:
    EmployerCpfTotals(db::Database& db, const QString& period, const QStringList& cycles);
    // The column of the employee (case-insensitive code); 0 without a row.
    Money total(const QString& empCode, const QString& column) const;

private:
    QHash<QString, QHash<QString, Money>> rows_;
};

} // namespace velto::journal
