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

namespace velto::journal {

class GlSetup;
class LineStore;

// The employee as the coded lines read him.
struct CodedEmployee {
    QString empCode, category;
    std::vector<CostCentreRow> costCentres;   // his COSTCTR rows of the period, in order
    std::optional<std::pair<QString, QString>> misc;   // EMPMISC CHAR8, CHAR9; none without a row
};

// PostEmpMiscCodedLine: the amount on the line (side, cost centre, account,
// CHAR1, CHAR2, "X", department). CHAR1/CHAR2 the employee's CHAR8 ("G01"
// when blank, else the raw cost centre is the line's) and CHAR9 ("000"),
// crossed from the header's when it has any; the department his first
// cost-centre row's on a profit-and-loss account ("0000" when blank); no
// cost centre on a balance-sheet account; an account of CONTROL "Y" a line
// per posting. Without an EMPMISC row the run stops.
void PostEmpMiscCodedLine(const GlSetup& setup, const CodedEmployee& e, const QString& glCode, const QString& side,
                          const QString& rawCostCentre, QString costCentre, const QString& headerChar1,
                          const QString& headerChar2, Money amount, LineStore& store);

struct CodedClaim {
    QString empCode, item, costCentre;
    Money employer, gst;
};

// PostClaimGstLines: each claim on the account of the header of its item's
// first GL line for the employee's category (none stops the run), less its
// GST, which goes on gstAccount; without a GST account the whole share.
void PostClaimGstLines(const GlSetup& setup, const std::vector<CodedClaim>& claims,
                       const std::function<const CodedEmployee*(const QString&)>& employee, const QString& gstAccount,
                       LineStore& store);

} // namespace velto::journal
