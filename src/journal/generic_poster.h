#pragma once
// The generic journal line poster of the GL line mode "NEW": one amount of
// a pay item of an employee made a journal line from the GL options (the
// department, the analysis codes, the cost-centre and company mappings,
// the line texts) and the employee's free fields, merged into the line of
// its key or a new one.

#include "journal/allocation.h"
#include "journal/customer_variants.h"
#include "journal/journal_run.h"
#include "platform/money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class AccountFormula;
class GlSetup;
class LineStore;
struct GlAccount;
struct GlHeaderRow;
struct PosterRuleFacts;
struct JournalOptions;

// One pay record of the employee in the run's pay cycles: its bank, cash
// and cheque amounts.
struct PosterPayRecord {
    QString cycle;
    Money bank, cash, cheque;
};

// The employee the amount belongs to.
struct PosterEmployee {
    QString empCode, name, companyCode, departmentCode;
    bool hasMisc = false;              // an EMPMISC row
    QString miscChar1, miscChar2;      // EMPMISC CHAR1, CHAR2
    bool freeFieldSet = false;         // the EMPMISC column FREEFIELD names is set
    QString chequeNumber;              // the first cheque number of his pay records of the period
    // The pay record's fields the customers' rules read.
    QString sectionCode, categoryCode, jobLevel;
    QString divisionCode, branchCode, locationCode, currencyCode, jobGradeCode;
    QString miscChar15;   // EMPMISC CHAR15
    QString ioValue;      // the EMPMISC column IOField names: his loan account
    QString costCentreCode, occupationCode;
    // EMPMISC CHAR11 and BOOLEAN1, and the column the FTFIELD option names.
    QString miscChar11;
    bool miscBoolean1 = false;
    QString foreignTextValue;
    QString miscNumeric1;   // EMPMISC NUMERIC1 as text
    // His pay records of the run (read for the layouts that post by means
    // of payment) and his bank accounts.
    std::vector<PosterPayRecord> payRecords;
    std::vector<BankAccount> banks;
};

// A pay-detail row's analysis texts: GL_DESC, PROJECT_CODE, COUNTRY_CODE
// and BIZ_DIVISION.
struct PayDetailTexts {
    QString glDesc, project, country, division;
};

// One amount as the posting dispatch hands it on.
struct PosterPosting {
    QString side, costCentre, account, lineCode, lineControl, description, payItem, category;
    QString allocCostCentre, allocDepartment;   // the cost-centre allocation row
    std::optional<QString> templateText;        // LINEDESC rendered for this line
    Money amount;                               // signed
    const GlHeaderRow* header = nullptr;        // the GLHEADER row of the line
    QString allocGlCode, allocDescr;            // the allocation row's GLCODE and DESCR
    // The analysis texts of the employee's pay-detail row of the item, when
    // the journal reads them and he has one.
    std::optional<PayDetailTexts> payDetail;
};

// A template of the GL options expanded with the line's account and cost
// centre (the run's tags for the rest).
using PosterTemplate = std::function<QString(const QString& text, const QString& account, const QString& costCentre)>;

class GenericPoster {
public:
    struct Rules {
        bool trialBalance = false;
        bool deptOn = false;                  // IS_DEPT
        bool deptFromPayRecord = false;       // IS_DEPT_HTRX "YES"
        QString deptMapping;                  // DEPT_MAPPING
        bool char1On = false, char2On = false;   // IS_CHAR1, IS_CHAR2
        bool allowanceCostCentreMapping = false; // ALLW_MAPPING_CTR
        QString costCentreMapping;            // COST_CENTRE_MAPPING
        QString companyMapping;               // COMPANY_MAPPING
        bool companyMappingChar2 = false;     // COMPANY_MAPPING_CH2 "YES"
        bool costCentreSplit = false;         // CTRSPLIT "YES"
        QString defaultBalanceSheet;          // DEFAULT_BS
        QString ioField;                      // IOField
        bool costCentreProfit = false;        // IS_CTR_PFT
        bool assignmentOn = false;            // ASSIGNMENT "YES"
        QString codeFormat, bsCodeFormat;     // CODEFORMAT, BS_CODEFORMAT
        bool multiCurrency = false;           // MCURRENCY
        QString profitCentreOption;           // PROFIT_CENTER
        QString awsDateText, payDateText;     // AWSDATE, PDATE
        QString period;                       // "YYYYMM"
        int selectPeriod = -1;                // the dialog's "Select Period"
        bool consolidated = false;            // "Consolidated Items by Department"
        std::optional<QString> mapUserId;     // the user's MAP_USERID
        PosterVariants variants;
    };
    static Rules RulesOf(const JournalOptions& options, const QHash<QString, QString>& glOptions, bool trialBalance,
                         const PosterVariants& variants = {}, const QString& period = {}, int selectPeriod = -1);

    GenericPoster(const Rules& rules, const GlSetup& setup, LineStore& store, PosterTemplate expand = {});
    ~GenericPoster();

    // PostJournalLine; gives the index of the line the amount went to.
    int post(const PosterEmployee& e, const PosterPosting& p);

private:
    QString mapped(const QString& category, const QString& code, const QString& blankMessage, const QString& shown,
                   bool keepOnBlank);
    // PostHeaderLineAmount: the amount on the account of a header line, a
    // new line or (with merge) merged by the usual rules.
    struct HeaderPosting {
        QString side, category, line, costCentre, department, empKey, char1, char2;
        Money amount;
        bool merge = false;
        QString separateFlag, accountControl;   // the merge's
    };
    void postHeaderLine(const PosterEmployee& e, HeaderPosting h);
    // PostPaymentModeLines: all the employee's pay records by means of
    // payment on the header lines BANK, CASH and CHEQ, cash and cheque
    // rounded down to the five cents with the rest on RND. The bank total
    // merges by the control of the nett line that started the walk.
    void postPaymentModeLines(const PosterEmployee& e, const PosterPosting& p, const QString& char1, const QString& char2,
                              const QString& separateFlag, const QString& accountControl);
    // What the customer rules and the layout read of the employee, the
    // posting, its account and its header line.
    PosterRuleFacts ruleFacts(const PosterEmployee& e, const PosterPosting& p, const GlAccount* acct,
                              const GlHeaderRow* header) const;
    // EvaluateAccountFormula of the account for the posting; none (logged)
    // when the formula fails.
    std::optional<QString> evaluateFormula(const PosterEmployee& e, const PosterPosting& p, const QString& costCentre);
    QString expand(const QString& text, const QString& account, const QString& costCentre) const
    {
        return expand_ ? expand_(text, account, costCentre) : text;
    }

    Rules rules_;
    const GlSetup& setup_;
    LineStore& store_;
    PosterTemplate expand_;
    std::unique_ptr<AccountFormula> formula_;   // made at the first account formula
    QSet<QString> paymentsPosted_;              // the employees whose payments the layout's walk posted
};

// The employees' EMPMISC codes, the FREEFIELD column's marks and the first
// cheque number of the period, read once for a run. freeField, ioField:
// columns the EMPMISC table has (any other name is not read).
struct PosterEmployeeFields {
    bool hasMisc = false;
    QString char1, char2, char15;
    bool freeFieldSet = false;
    QString chequeNumber;
    QString ioValue;   // the column ioField names
    QString char11;
    bool boolean1 = false;
    QString foreignText;   // the column foreignTextField names
    QString numeric1;      // NUMERIC1
    std::vector<PosterPayRecord> payRecords;   // with paymentCycles only
};
// paymentCycles: the run's pay cycles (empty: all) whose pay records are
// read; none read without.
QHash<QString, PosterEmployeeFields> ReadPosterEmployeeFields(db::Database& db, const QString& period,
                                                              const QString& freeField, const QString& ioField = {},
                                                              const QString& foreignTextField = {},
                                                              const QStringList* paymentCycles = nullptr);

} // namespace velto::journal
