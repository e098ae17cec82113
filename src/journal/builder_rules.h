#pragma once
// The customer rules of the per-item line builder, each group run at its
// step of the builder: the codes, cost centre, account and GL line before
// the merge decision, the texts and further columns after it. The GL ID's
// rules are the flags of LineBuilderVariants (customer_variants.h).

#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QDate>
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
class LineStore;
struct GlAccount;
struct GlHeaderRow;
struct JournalLine;
struct PosterEmployee;
struct PosterPosting;

// What a posting is while the builder completes it.
struct BuilderLine {
    QString side, costCentre, account, glLine, char1, char2, department, postingKey, accountControl, description;
    QString category;   // the GLHEADER category the account is looked up under
    QString taxCode, profitCentre;   // TAXCODE and PROFIT_CENTER of a new line
    Money amount;                    // signed, as the dispatch handed it on
    bool keepApart = false;
    QString itemText;                // ITEMTEXT a rule gives a debit line
};

// What the rules keep over a run: the postings' number, the codes an
// export keeps in the employees' free fields (CHAR8 to CHAR10 by employee).
struct BuilderRunState {
    int entryNumber = 0;
    QHash<QString, QStringList> employeeCodes;
    // The company id of the export templates a rule set (empty: none).
    QString companyId;
};

// What the rules read: the employee, the posting as the dispatch handed it
// on, the account's row and type, the line's header (none: not found).
struct BuilderFacts {
    const GlSetup& setup;
    const PosterEmployee& employee;
    const PosterPosting& posting;
    const GlAccount* account = nullptr;
    QString type;
    const GlHeaderRow* header = nullptr;
    bool profitLoss() const { return type == QLatin1String("P"); }
};

// The category a customer looks the line's account up under again, made of
// the allocation's cost centre and the pay record's fields; none for the
// standard journal.
std::optional<QString> CustomerCategory(const LineBuilderVariants& v, const PosterEmployee& e, const QString& allocCostCentre);
// The line replacement: false when the line is not posted.
bool ReplaceGlLine(const LineBuilderVariants& v, QString& glLine);
// The cost centre of an account that is not profit and loss.
void FixBalanceSheetCentre(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The employee's analysis codes: true when a customer rule set them (the
// standard codes are then left out).
bool EmployeeCodes(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The codes, cost centre and posting key after the posting key.
void CodesAfterPostingKey(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l, BuilderRunState& state);
// The codes and cost centre before the department is looked up.
void CodesBeforeDepartment(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The codes and department after the department's mappings.
void CodesAfterMappings(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The section in the account, after the cost report's copy.
void SectionInAccount(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The department a rule makes part of the line's key.
void DepartmentOfTheLine(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// A line that offsets a posting (PostOffsetJournalLine): found by its key
// but the department, else appended; its amount added unrounded.
struct OffsetPosting {
    QString side, costCentre, account, glLine, description;
    Money amount;
};
// The codes, cost centre and text in place of the credit and balance-sheet
// clearing; true when the rule applies (the clearing is left out), with
// the offset lines the posting makes.
bool DatedCentresAndOffsets(const LineBuilderVariants& v, const BuilderFacts& f, const QDate& payDate,
                            const QString& debitAccount, BuilderLine& l, std::vector<OffsetPosting>& offsets);
// The codes by the account's control, after the trial listing's control.
void CodesByAccountControl(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);
// The rules set the posting key themselves (the chart's keys are not read).
bool OwnPostingKeys(const LineBuilderVariants& v);
// The codes after the free-field option.
void CodesAfterFreeField(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l, BuilderRunState& state,
                         LineStore& log);
// The department after the trial listing's codes.
void CodesAfterTrialBalance(const LineBuilderVariants& v, const BuilderFacts& f, const std::optional<QString>& profitCentre,
                            BuilderLine& l);
// The codes and cost centre before the allowance's cost-centre mapping.
void CodesBeforeAllowanceCentre(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l);

// A new line's DEPARTMENT is written (else left empty).
bool WritesDepartment(const LineBuilderVariants& v, bool deptOption);
// A new line's description on a side other than "C", or on "C" for a GL
// line without its own text.
QString NewLineDescription(const LineBuilderVariants& v, const QString& description, const QString& glLine,
                           const QDate& payDate);

// The texts and columns every posting writes into its line.
struct PostingTexts {
    std::optional<QString> payDescription;   // GLPARA PAYDESC of the GL ID, when it has one
    std::optional<QString> profitCentre;     // GLPARA PCTR
    bool mapCodes = false;                   // GLPARA MAPCODE "YES"
    bool lineTextOption = false;             // GLPARA ALLOW_CT "YES"
    bool specialRun = false;                 // "Select Period" is "Special Run"
    QString debitAccount;                    // GLPARA DEBIT
};
// The codes by the account's type (A7) read the options too.
void AccountTypeCodes(const LineBuilderVariants& v, const BuilderFacts& f, const PostingTexts& t, BuilderLine& l);
// The columns of a new line.
void NewLineColumns(const LineBuilderVariants& v, const BuilderFacts& f, const BuilderLine& l, const QDate& payDate,
                    JournalLine& line, LineStore& log);
void CompleteLine(const LineBuilderVariants& v, const BuilderFacts& f, const BuilderLine& l, const PostingTexts& t,
                  const QDate& payDate, BuilderRunState& state, JournalLine& line);

// Writes the codes the run kept into the employees' EMPMISC CHAR8 to CHAR10.
void WriteEmployeeCodes(db::Database& db, const BuilderRunState& state);

} // namespace velto::journal
