#pragma once
// The journal lines of the accounting interfaces that take an amount of the
// posting dispatch in place of the line builder: the entity ledger (GL line
// option "MEV"), the month ledger with its payment texts and category cost
// lines, the company and tax-code lines with their copy in the second
// journal, and the profit-centre lines. They share one pattern (the account
// check, the cost centre by the account's type, the member's key, merge or
// append, the amount) and differ in key, columns and texts: each member's
// row of the pattern is a LedgerMember.

#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlAccount;
struct GlHeaderRow;
struct GlLineRow;
struct JournalLine;

// What the emitters read of the employee.
struct LedgerEmployee {
    QString empCode, name, alias, companyCode, departmentCode, cycle, categoryCode;
    bool onFile = true;        // EMPLOYEE has the employee
    bool terminated = false;   // his termination date is set
    bool hasMisc = false;      // an EMPMISC row
    QString miscChar10;        // EMPMISC CHAR10
};

// One amount the dispatch hands on.
struct LedgerPosting {
    QString side, costCentre, account, department;
    Money amount;                          // signed
    QString payItem;                       // the pay item, field or line code posted
    const GlLineRow* line = nullptr;       // the GLLINE row
    const GlHeaderRow* header = nullptr;   // the GLHEADER row of the line
    QString allocCostCentre;               // the allocation's cost centre (the cost report's)
};

// A cheque of the employee's pay of the period (CHEQUETRX).
struct ChequePayment {
    QString chequeNo, remarks;
    Money amount;
};

// A row of the second journal (GLCOST2) these emitters write.
struct SecondJournalRow {
    QString side, account, costCentre, department, glLine, char1, char2, company, taxCode, description, costCentreDesc, empCode;
    Money amount;
};

// Where the cost report's columns go: the cost centre's row of the report
// gets the amount added to the column the pay item is mapped to.
class CostReportColumns {
public:
    virtual ~CostReportColumns() = default;
    virtual void add(const QString& costCentre, const QString& description, const QString& column, Money amount) = 0;
};

// The pattern's row of one emitter.
struct LedgerMember {
    enum class Key { Entity, MonthLedger, CompanyTax };
    Key key;
    bool longCheckText;        // the account check names the line and the pay item
    enum class Centre { EmptiedWithoutControl, EmptiedOnBalanceSheet, Kept };
    Centre otherAccounts;      // the cost centre of an account that is not "P"
    bool trialKeepsApart;      // "Check trail balance ?" keeps every posting apart
    bool rounded;              // the amount added rounded to 2 decimals
};

class LedgerEmitters {
public:
    struct Rules {
        bool trialBalance = false;
        QString para1, para2, para3;   // the dialog's PARA1 to PARA3 options
        QString period;                // "YYYYMM"
        LedgerEmitterVariants variants;
        // The cost report's column of each pay item (EXCELMAP FIELDNAME).
        QHash<QString, QString> reportColumns;
    };

    // The GL ID's PARA1 to PARA3 options and the cost report's columns of
    // the pay items as EXCELMAP holds them.
    static Rules RulesOf(db::Database& db, bool trialBalance, const QHash<QString, QString>& glOptions, const QString& period,
                         const LedgerEmitterVariants& variants);

    LedgerEmitters(const Rules& rules, const GlSetup& setup, LineStore& store) : rules_(rules), setup_(setup), store_(store) {}

    // PostEntityAccountLine.
    void postEntityAccountLine(const LedgerEmployee& e, const LedgerPosting& p);
    // PostMonthLedgerLine: the cheques are the employee's of the period and
    // his pay run (read for the "CHEQ" line only).
    void postMonthLedgerLine(const LedgerEmployee& e, const LedgerPosting& p,
                             const std::function<std::vector<ChequePayment>()>& cheques = {});
    // PostCostReportAmount: nothing without a report to add to.
    void postCostReportAmount(const LedgerPosting& p, CostReportColumns* report);
    // PostCompanyTaxLine, then CopyCompanyTaxLine.
    void postCompanyTaxLine(const LedgerEmployee& e, const LedgerPosting& p);
    void copyCompanyTaxLine(const LedgerEmployee& e, const LedgerPosting& p);
    // PostProfitCentreLine.
    void postProfitCentreLine(const LedgerEmployee& e, const LedgerPosting& p);

    const std::vector<SecondJournalRow>& secondJournal() const { return second_; }
    const LedgerEmitterVariants& variants() const { return rules_.variants; }
    // Adds the second journal's rows to the user's GLCOST2 rows.
    void writeSecondJournal(db::Database& db, const QString& userId) const;

private:
    struct Common {
        QString costCentre, char1, char2, accountControl;
        Money amount;
        const GlAccount* account = nullptr;
        QString type;   // the account's GLTYPE
    };
    Common commonStart(const LedgerMember& m, const LedgerPosting& p) const;
    void commonCentre(const LedgerMember& m, const LedgerEmployee& e, const LedgerPosting& p, Common& c) const;
    // The line of the key (-1: a new one is to be appended).
    int lineOf(const QString& key) const;
    int appendLine(const QString& key, const JournalLine& line, bool keepApart);
    void appendMonthLedgerLine(const LedgerEmployee& e, const LedgerPosting& p, const Common& c, const QString& centreOfText,
                               const QString& description, Money amount);
    void postCategoryCostLine(const LedgerEmployee& e, const LedgerPosting& p, const Common& c);
    QString companyOf(const LedgerEmployee& e);
    struct CompanyTax {
        QString company, profitCentre, taxCode;
    };
    CompanyTax companyTaxOf(const LedgerEmployee& e, const LedgerPosting& p, const GlAccount* account);
    QString companyTaxKey(const char* member, const LedgerPosting& p, const Common& c, const QString& company,
                          const QString& taxCode) const;
    QString taxCodeOf(const LedgerPosting& p, const GlAccount* account) const;
    QString centreText(const QString& costCentre) const;

    Rules rules_;
    const GlSetup& setup_;
    LineStore& store_;
    QHash<QString, int> lines_;   // the emitters' lines by their member's key
    std::vector<SecondJournalRow> second_;
    QHash<QString, size_t> categoryRows_;   // the category cost rows in second_ by key
};

// The employees' alias, termination and EMPMISC CHAR10, by employee.
QHash<QString, LedgerEmployee> ReadLedgerEmployees(db::Database& db);

// The posting dispatch's emitter for the posting: the entity ledger under
// the GL line option "MEV", else the GL ID's. False when none takes it (the
// dispatch goes on).
bool RouteLedgerPosting(LedgerEmitters& emitters, bool entityLines, const LedgerEmployee& e, const LedgerPosting& p,
                        CostReportColumns* report = nullptr);

} // namespace velto::journal
