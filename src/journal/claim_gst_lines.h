#pragma once
// One customer's claim lines: the employer's share of each employee's
// approved claims of the period by claim item and cost centre, on the
// account of the item's first GL line, its GST on the GST account on the
// same side, every line coded from the employee's EMPMISC codes.

#include "journal/allocation.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
struct GlHeaderRow;
class LineStore;

// The employee as the coded lines read him.
struct CodedEmployee {
    QString empCode, category;
    std::vector<CostCentreRow> costCentres;   // his COSTCTR rows of the period, in order
    std::optional<std::pair<QString, QString>> misc;   // EMPMISC CHAR8, CHAR9; none without a row
};

// The employees' EMPMISC codes (CHAR8, CHAR9), read once for a run.
class CodedEmployees {
public:
    explicit CodedEmployees(db::Database& db);
    // The employee with his codes, his category and COSTCTR rows the run's.
    const CodedEmployee& of(const QString& empCode, const QString& category, const std::vector<CostCentreRow>& rows);

private:
    QHash<QString, std::pair<QString, QString>> misc_;
    QHash<QString, CodedEmployee> employees_;
};

// One posting of a coded line.
struct CodedPosting {
    QString glCode, side;
    QString rawCostCentre, costCentre;     // the allocation's own, the one posted to
    QString allocationDepartment;          // of the employee's current COSTCTR row
    const GlHeaderRow* header = nullptr;   // the GLHEADER row the account came from
    Money amount;
};

// The journal dialog's FUND and PROJECT options.
struct CodedLineOptions {
    QString fund, project;
};

// PostEmpMiscCodedLine: the amount on the line (side, cost centre, account,
// CHAR1, CHAR2, "X", department). CHAR1/CHAR2 the employee's CHAR8 ("G01"
// when blank, else the raw cost centre is the line's) and CHAR9 ("000");
// a header with codes of its own gives them crossed and its CHAR3/CHAR4 as
// cost centre and department, else an account of CONTROL "X" without a
// header profit centre takes the FUND and PROJECT options. The department
// is the allocation's on a profit-and-loss account ("0000" when blank); no
// cost centre on a balance-sheet account; an account of CONTROL "Y" a line
// per posting. Without an EMPMISC row the run stops.
void PostEmpMiscCodedLine(const GlSetup& setup, const CodedEmployee& e, const CodedPosting& p,
                          const CodedLineOptions& options, LineStore& store);

struct CodedClaim {
    QString empCode, item, costCentre;
    Money employer, gst;
};

// PostClaimGstLines: each claim on the account of the header of its item's
// first GL line for the employee's category (none stops the run), less its
// GST, which goes on gstAccount; without a GST account the whole share.
void PostClaimGstLines(const GlSetup& setup, const std::vector<CodedClaim>& claims,
                       const std::function<const CodedEmployee*(const QString&)>& employee, const QString& gstAccount,
                       const CodedLineOptions& options, LineStore& store);

} // namespace velto::journal
