#pragma once
// Casual labour costed by department and company: an employee's cost-centre
// rows of the period become his casual hours by department, each amount of
// his pay items is split over them and, inside each department, over the
// group companies that share it (GLCSTCODE), one journal line per part;
// after the run the lines are numbered and the run's total CPF and SDF
// (whole dollars) are credited.

#include "journal/allocation.h"
#include "platform/money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlLineRow;

// AllocateCasualHours: the employee's CASUAL hours of the period for the
// cycles, one row per department (its code as cost centre, the hours as
// man-days) in department order, with their percents of the hours.
std::vector<CostCentreRow> CasualHourRows(db::Database& db, const QString& empCode, const QString& period,
                                          const QStringList& cycles);

class CasualCostCodes {
public:
    // Reads the companies of every department once, in the order they were
    // entered (the last takes the rest of a split).
    CasualCostCodes(db::Database& db, int year, int month);

    struct Company {
        QString company;
        Money percent;
    };
    void addCompany(const QString& department, const QString& company, Money percent);

    // SplitByCasualCostCodes: the amount of the GL line over the rows and
    // each row's part over its department's companies; each part on the
    // account of the line for the category "department-company" (else
    // "NONE"), the department as cost centre and the company as
    // department. A row whose department has no company is an error line
    // and its part is not posted. lastDepartment ends the text.
    void split(const GlSetup& setup, const GlLineRow& line, const QString& empCode, const QString& item, Money amount,
               const std::vector<CostCentreRow>& rows, const QString& lastDepartment, bool trialBalance,
               LineStore& store) const;

    // PostCasualTotals: the lines numbered 1, 2 ... in key order, then the
    // credits of the CPF total (LINE k + 100) and the SDF total cut to
    // whole dollars (k + 101), k the next number; a zero total no line.
    void postTotals(Money cpfTotal, Money sdfTotal, LineStore& store) const;

private:
    QString textStart() const;

    QHash<QString, std::vector<Company>> companies_;
    int year_ = 0, month_ = 0;
};

} // namespace velto::journal
