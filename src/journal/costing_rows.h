#pragma once
// The posting of an employee's cost-distributed pay rows (RPTRX2): each
// row on the journal lines its pay code is mapped to, on either side, with
// the row's cost centre on profit-and-loss accounts; and the costed rows of
// one pay item on the line at hand.

#include "journal/generic_poster.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

#include <memory>

namespace velto::db {
class Database;
class Query;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlLineRow;

// The employee the rows are posted for, from his pay summary.
struct CostingEmployee {
    QString empCode, category, empName;
};

class CostingRowPoster {
public:
    struct Rules {
        bool trialBalance = false;        // "Check trail balance ?": a line per row with the employee
        QString fwlOption;                // "FWL_CODE_ONLY", "EXCLUDE_FWL_CODE" or other
        // The line's control from the GL line, no EMPMISC codes, a "LOAN"
        // line on the employee's own account of the IO field.
        bool lineControlAndLoanAccount = false;
        QString ioField;                  // the EMPMISC column of the loan account
    };
    CostingRowPoster(db::Database& db, const QString& period, Rules rules, const GlSetup& setup, LineStore& store);
    ~CostingRowPoster();

    // PostCostingRows: posts the employee's RPTRX2 rows of the period,
    // leaving out GROSS_WAGE and those the levy option excludes; true when
    // a row was posted (else the employee is posted the standard way).
    bool postRows(const CostingEmployee& e);

    // PostCostedLines: the employee's RPTRX2 rows of the pay item ("OTAMT"
    // and "RESTAMT" with their overtime and rest-day codes) on the line and
    // account given, each with its own cost centre and department.
    void postCostedLines(const QString& empCode, const QString& item, const QString& side, const QString& account,
                         const QString& glLine, const QString& description, const QString& accountControl);

private:
    struct Row {
        QString code, costCentre, department;
        Money amount;
    };
    void postRow(const CostingEmployee& e, const Row& r);
    void postSide(const CostingEmployee& e, const Row& r, const QString& item, const QString& side, const QString& glLine);
    void postLine(const CostingEmployee& e, const QString& item, const QString& side, const QString& costCentre,
                  const QString& account, const GlLineRow& line, const QString& headerProfitCentre, Money amount);

    db::Database& db_;
    QString period_;
    Rules rules_;
    const GlSetup& setup_;
    LineStore& store_;
    std::unique_ptr<db::Query> rows_;
    QHash<QString, PosterEmployeeFields> misc_;
};

} // namespace velto::journal
