#pragma once
// The account and mapping lookups of one posting that the customers' GL IDs
// add to the journal's lines (the section's mapped codes, the employee's
// loan account, the balance-sheet assignment, the cheque numbers, the
// profit centre of a balance-sheet line), and the rules of the generic
// line poster by GL ID and by export layout, each a small function over
// the line being built.

#include "journal/customer_variants.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlAccount;
struct GlHeaderRow;

// SectionMappedCodes: the department's and section's map codes, the cost
// centre's map code and its N1CLAIM, the account with the four codes and
// the department itself. A blank cost centre leaves every code empty.
struct SectionCodes {
    QString department, char1, char2, char3, char4;
    QString costCentre, account;
};
SectionCodes SectionMappedCodes(const GlSetup& setup, const QString& departmentCode, const QString& sectionCode,
                                const QString& costCentre, const QString& account);

// LoanIoField: a "LOAN" line with an IOField column posts to the
// employee's own account of that column, kept apart, with the header's
// profit centre in CHAR1.
struct LoanAccount {
    QString account;
    bool loan = false;     // SeparateFlag "Y" and CHAR1 the profit centre
    QString char1;
};
LoanAccount LoanIoField(const QString& account, const QString& lineControl, const QString& ioField, const QString& ioValue,
                        const QString& headerProfitCentre);

// BalanceSheetAssignment: a balance-sheet account's cost centre is the
// header's assignment, another's the pay item's GLTYPE/CTRSETUP centre;
// a cost centre of the "CST" codes becomes its N1CLAIM with N2CLAIM in
// CHAR1 and the descriptions of "CA2" and "CA8".
struct AssignedCentre {
    QString costCentre, description, char1, cstDesc, costCentreDesc;
};
AssignedCentre BalanceSheetAssignment(const GlSetup& setup, const QString& lineDesc, const QString& account,
                                      const QString& headerAssignment, const QString& payItem, const QString& costCentre);

// ChequeNumbers: the text with the cheque number and a blank after it
// (unchanged without a number).
QString ChequeNumbers(const QString& text, const QString& chequeNumber);

// BalanceProfitCentre: with IS_CTR_PFT, a balance-sheet account's header
// profit centre; else empty.
QString BalanceProfitCentre(bool costCentreProfit, const GlAccount* account, const GlHeaderRow* header);

// What the poster's rules read of the employee, the posting and the run.
struct PosterRuleFacts {
    QString empCode, name, companyCode, departmentCode, divisionCode, sectionCode, categoryCode, jobGradeCode;
    QString branchCode, locationCode, currencyCode, miscChar15;
    QString lineDesc, lineControl, lineCode, payItem;
    QString accountType, accountDesc, accountDescOption;   // GLCODE GLTYPE, DESC, DESC_OPTION
    QString headerAssignment, headerProfitCentre, headerItemText, headerCategory;
    QString allocCostCentre, allocDepartment;
    QString awsDateText, payDateText;   // GLPARA AWSDATE, PDATE
    QString period;                     // "YYYYMM"
    int selectPeriod = -1;              // the dialog's "Select Period" choice
    bool assignmentOn = false;          // ASSIGNMENT "YES"
    QString side;                       // "D" or "C"
    QString jobLevel;
    QString lineActivityCode;           // GLLINE ACTIVITY_CODE
    QString accountControl, accountFormula, accountDocumentType;   // GLCODE CONTROL, FORMULA, DOCUMENT_TYPE
    std::array<QString, 6> accountSegments;                       // GLCODE SEGMENT1..SEGMENT6
    bool consolidated = false;          // "Consolidated Items by Department"
    std::optional<QString> mapUserId;   // the user's MAP_USERID
};

// The line as the poster builds it.
struct PosterLine {
    QString costCentre, account, description, department, lineCode;
    QString char1, char2, char3, char4, char5, char6;
    QString costCentreDesc;           // CST_DESC
    QString costCentreDescription;    // COST_CENTRE_DESC
    // The description is the GL line's text put through the line template.
    bool descriptionFromLineTemplate = false;
    // The merge's account control, when a rule sets it.
    std::optional<QString> accountControl;
    std::optional<QString> separateFlag;   // the merge's SeparateFlag, when a rule sets it
    // The amount goes on the lines of the employee's means of payment in
    // place of this line.
    bool paymentModeLines = false;
};

// EvaluateAccountFormula: the account formula's text for the line's cost
// centre (empty for an empty cost centre); none when the formula fails,
// which the evaluator logs.
using AccountFormulaEvaluator = std::function<std::optional<QString>(const QString& costCentre)>;

// The rule of the GL ID; without one, the account's formula (of an
// account without control) gives the cost centre.
// log: where a rule's missing code rows are written.
void ApplyPosterCustomerRule(const GlSetup& setup, PosterVariants::Rule rule, const PosterRuleFacts& f, PosterLine& l,
                             LineStore& log, const AccountFormulaEvaluator& formula = {});
// SetLayoutLineAttributes by the export layout, then TOZ's segments.
void ApplyPosterLayout(const GlSetup& setup, const PosterVariants& v, const PosterRuleFacts& f, PosterLine& l,
                       const AccountFormulaEvaluator& formula = {});
// KOSHREL: a profit-and-loss line's cost centre is the division's map code.
QString DivisionMapCentre(const GlSetup& setup, const QString& divisionCode);
// The multi-currency codes (MCURRENCY) of the line: the currency and the
// category in the codes; a balance-sheet line's department the
// PROFIT_CENTER option, without cost centre.
void ApplyMultiCurrencyCodes(const GlSetup& setup, PosterVariants::Currency currency, const QString& profitCentreOption,
                             const QString& costCentreMapping, bool profitLoss, const PosterRuleFacts& f, PosterLine& l,
                             LineStore& log);

} // namespace velto::journal
