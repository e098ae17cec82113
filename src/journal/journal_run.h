#pragma once
// The pay-period journal: the pay records of a period (the pay runs the
// dialog chose) turned into debit and credit lines per account, cost
// centre and GL line, written as the running user's GLCOST rows, with the
// run's error lines in the user's ERRORLOG rows.

#include "journal/journal_context.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <tuple>
#include <vector>

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

// The merge key of a journal line: postings with equal keys add up.
struct JournalLineKey {
    QString side;            // DEBIT_CREDIT: "D", "C" ("X": an unmapped pay item)
    QString costCentre;      // COST_CENTRE
    QString account;         // GLCODE
    QString char1, char2;    // CHAR1, CHAR2
    QString glLine;          // GLLINE
    QString department;      // DEPARTMENT
    bool operator==(const JournalLineKey&) const = default;
    // The order of the journal's listing: the key's columns in turn.
    bool operator<(const JournalLineKey& o) const
    {
        return std::tie(side, costCentre, account, char1, char2, glLine, department)
               < std::tie(o.side, o.costCentre, o.account, o.char1, o.char2, o.glLine, o.department);
    }
};

struct JournalLine {
    JournalLineKey key;
    QString char3, char4, char5, char6, char7, char8;
    QString description;     // DESCR and GLDESC
    QString costCentreDesc;  // CST_DESC
    QString project;         // PROJECT: the claim's cost centre of a claim line
    // The further columns of the customers' layouts.
    QString detail;          // DESCR when it differs from GLDESC (else the description)
    QString payCode;         // PAYCODE
    QString company;         // COMPANY
    QString header;          // HEADER
    QString taxCode;         // TAXCODE
    QString division, location;      // DIVISION, LOCATION
    QString costCentreDescription;   // COST_CENTRE_DESC
    QString empName;         // EMP_NAME
    bool blankDetail = false;        // DESCR left empty
    bool ownPostingKey = false;      // POSTINGKEY set by the GL ID's rules, not the chart
    // The chart's account the posting key is read from when the line's
    // account is a sub-account of it (empty: the line's own).
    QString chartAccount;
    QString companyDesc;     // COMPANY_DESC
    Money secondAmount;      // AMOUNT_FOREIGN: the line in the second currency
    QString empCode;         // EMPCODE: the employee whose posting made the line
    Money amount;            // AMOUNT: positive on its side after the run
    Money debit, credit;     // DEBIT, CREDIT
    QString postingKey;      // POSTINGKEY
    QString amountText;      // FORMAT_AMOUNT: the amount as text, for the ledgers that read it so
    Money foreignAmount;     // FAMOUNT: multi-currency lines, in the employee's currency
    double exRate = 0;       // EX_RATE of the last posting (multi-currency)
    int headcount = 0;       // NUMBER: employees counted on a "BASIC" line
    int journalNo = 0;       // JDTNUM, and LINE its line number, of the statistical journals
    int journalLineNo = 0;
    // The claim journals' columns: TRANS_NO, CONVERT_amount (the US dollar
    // amount), CLAIM_DATE, GL_TYPE, GST_TYPE, GST, PROFIT_CENTER.
    QString transNo;
    Money convertAmount;
    QDate claimDate;
    QString glType, gstType;
    Money gst;
    QString profitCentre;
    // The customer rules' texts: ITEMTEXT, ASSIGNMENT and the ISSUE segment.
    QString itemText, assignment, issue;
    // The document-numbered journal's references: CPTID the counterparty,
    // DOC_DESC the loan or pay-item reference, REC_TYPE the record type.
    QString cptId, docDesc, recType;

    const QString& side() const { return key.side; }
    const QString& account() const { return key.account; }
    const QString& costCentre() const { return key.costCentre; }
    const QString& glLine() const { return key.glLine; }
};

struct JournalResult {
    std::vector<JournalLine> lines;   // the user's GLCOST rows, in key order
    QStringList errors;               // the run's error lines (ERRORLOG MSG)
    Money debit, credit;              // totals of the lines
    bool aborted = false;             // the user quit the run
    bool unmappedItems = false;       // stopped at pay items without a line ("X" lines)
    int employeeCount = 0;
    // The company id of the export templates a customer rule set, for a
    // dialog without its own (empty: none).
    QString companyId;

    bool balanced() const { return debit == credit; }
    Money difference() const { return debit - credit; }
    // An export writes a journal only without error lines, unmapped items
    // or a quit run.
    bool exportable() const { return errors.isEmpty() && !unmappedItems && !aborted; }
};

// Runs the pay-period journal of the context: empties the user's GLCOST
// and ERRORLOG rows, posts every employee of the period visible to the
// user, rounds SDF, finishes the lines and reads them back.
JournalResult RunPayPeriodJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress);

// The user's GLCOST lines and ERRORLOG messages as the last run left them.
JournalResult ReadJournal(db::Database& db, const QString& userId);

} // namespace velto::journal
