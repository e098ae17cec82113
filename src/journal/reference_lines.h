#pragma once
// The journal lines of the accounting package that wants a document number,
// a counterparty reference and a document description on every line: loan
// ("L"), reference ("R") and employee ("E") lines are each their own line,
// other record types merge by side, cost centre, account, company codes and
// GL line. Every posting is also kept as a detail row ("D") with its debit
// or credit, the employee and the line's references.

#include "journal/journal_run.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

// The company's codes of the lines: CHAR1 its map code, CHAR2 its second
// code or, without one, the map code again.
struct ReferenceCompanyCodes {
    QString char1, char2;
};
ReferenceCompanyCodes CompanyReferenceCodes(const QString& mapCode, const QString& secondCode);

// "SG" + the period end as YYMM + the map code's first 4 characters + the
// running number in 5 digits.
QString JournalDocumentNumber(const QDate& periodEnd, const QString& mapCode, int runningNumber);

// The dates of an employee's allowance row (EMP_ALW).
struct AllowanceRow {
    QDate effDate, endDate;
    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;
    QString refNo;
};
// IsAllowanceEffective: the effective date range when the row has one,
// else the start and end months (both months 0: every period).
bool IsAllowanceEffective(const AllowanceRow& row, int year, int month);
// EffectiveAllowanceReference: the ref_no of the first row of the
// employee's allowance code (rows in key order) effective in the period.
QString EffectiveAllowanceReference(const std::vector<AllowanceRow>& rows, int year, int month);
// The employee's EMP_ALW rows of the allowance code in key order.
std::vector<AllowanceRow> LoadAllowanceRows(db::Database& db, const QString& empCode, const QString& allowCode);
// AllowanceReferenceText: the pay item's reference, with " - " and the
// description of its REF code when there is one (null: no REF code).
QString AllowanceReferenceText(const QString& refNo, const QString* refCodeDesc);

// One posting of the line builder.
struct ReferencePosting {
    QString side, costCentre, account;
    QString recordType;        // CONTROL of the GL line
    Money amount;
    QString glLine;            // the line's GL line value
    QString description;       // DESC of the GL line
    QString assignment;        // ASSIGNMENT of the GL header row
    QString empCode, empName;  // empName empty when the employee is not on file
    QString loanReference;     // EffectiveAllowanceReference of the posting
    QString referenceText;     // AllowanceReferenceText of the posting
};

// A GLCOST line of this journal: its document number in CST_DESC.
struct ReferenceLine {
    JournalLine line;
    QString cptId, docDesc;
};

// The GLCOST2 detail row of one posting.
struct ReferenceDetail {
    QString char1, char2, side, account, costCentre, glLine;
    Money amount, debit, credit;
    QString description, docNumber, docDesc, cptId, empCode, empName;
};

class LineStore;

// Where a posting's references come from: the employee's loan reference
// of the pay item (EffectiveAllowanceReference) and the pay item's
// reference text (AllowanceReferenceText).
struct ReferenceSources {
    std::function<QString(const QString& empCode, const QString& payItem)> loanReference, referenceText;
};

// The company's sources: EMP_ALW for the loan references, and the
// reference number of the period's pay-item rows (P_DTRXAW REF_NO, read
// only where the table keeps one) with its REF code's description.
ReferenceSources ReadReferenceSources(db::Database& db, const QString& period, const QStringList& cycles);

class ReferenceLinePoster {
public:
    // periodEnd: the last day of the journal's month; mapCode, secondCode:
    // the company's MAPCODE and N1CLAIM of its COM code.
    ReferenceLinePoster(const QDate& periodEnd, const QString& mapCode, const QString& secondCode);

    // The company of the employee posted next.
    void setCompany(const QString& mapCode, const QString& secondCode);
    // Appends the lines to the run's journal, their references in CPTID and
    // DOC_DESC and the document number in CST_DESC.
    void appendLinesTo(LineStore& store) const;
    // Adds the detail rows to the user's GLCOST2 rows.
    void writeDetails(db::Database& db, const QString& userId) const;

    // PostReferenceJournalLine.
    void post(const ReferencePosting& p);
    // NextJournalDocumentNumber: counts the run's new lines from 1.
    QString nextDocumentNumber();

    const std::vector<ReferenceLine>& lines() const { return lines_; }
    const std::vector<ReferenceDetail>& details() const { return details_; }

private:
    QDate periodEnd_;
    QString mapCode_;
    ReferenceCompanyCodes codes_;
    int running_ = 0;
    std::vector<ReferenceLine> lines_;
    std::vector<ReferenceDetail> details_;
};

} // namespace velto::journal
