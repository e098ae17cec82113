#pragma once
// The two line routines of the statistical and accrual journals: an amount
// (hours or money) added to the line of (side, cost centre, account, tag,
// CHAR2, line name), with the line's description worded from the cost
// centre and its GL line, and the posting step that finds the GL line and
// its account first.

#include "platform/money.h"

#include <QString>

#include <optional>

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlLineRow;
struct GlHeaderRow;
struct Variants;

// What the run's GL ID words differently (Variants' stat* flags), and the
// run's pay month for the wordings that name it.
struct StatisticalWording {
    bool byTag = false, lineDescOnly = false, noLineDesc = false, costCentreRowAlways = false,
         tagFromAccountControl = false;
    bool companyMapChar2 = false;   // an accrual line's CHAR2 the company's map code
    int payYear = 0, payMonth = 0;
};
StatisticalWording WordingOf(const Variants& v, int payYear, int payMonth);

struct StatisticalPosting {
    QString description, costCentre, tag, side, glCode, lineName, suffix;
    QString empCode;            // the employee, kept on the line in trial-balance mode
    bool trialBalance = false;  // "Check trail balance ?": every posting its own line
    StatisticalWording wording = {};
    QString costCentreDepartment;   // DEPARTMENT of the employee's cost-centre row
    QString companyCode;            // COMPANY_CODE of the employee
};

// The description the GL ID GEL gives a posting of the tag (DESC: the
// cost centre's code row); nullopt: a tag of no wording of its own.
std::optional<QString> TagWording(const StatisticalPosting& p, const QString& costCentre, const QString& desc);

// Numbers the lines of a run's statistical journal (JDTNUM), from 0.
struct JournalNumbering {
    int journalNo = 0;
};

// PostJournalLine: the amount rounded half away from zero to the decimals
// (at most 4, the money scale); a balance-sheet account takes no cost
// centre and the suffix; a cost centre with a CODE row ("CST", "DEP" for
// tag "7000") words the description; the GL line's DESC ends it.
void PostJournalLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const StatisticalPosting& p,
                     Money amount, int decimals, JournalNumbering& numbering);

// PostAccrualLine: a money amount to 2 decimals; CHAR2 is the header's
// ASSIGNMENT (or the company's map code), or the cost centre of a
// profit-and-loss account, whose CTRSETUP code it is posted on; an account
// of CONTROL "X" takes the cost-centre row's department (its "DEP" map
// code) as its tag; CST_DESC is the given cost centre's description.
void PostAccrualLine(LineStore& store, const GlSetup& setup, const GlLineRow& line, const GlHeaderRow& header,
                     const StatisticalPosting& p, Money amount, JournalNumbering& numbering);

} // namespace velto::journal
