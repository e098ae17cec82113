#pragma once
// What one journal run works on: the plain values of the journal dialog's
// controls (JournalDialogChoices, filled by the dialog, built directly by
// tests), the GL options of the GL ID read from GLPARA (JournalOptions),
// and the run's context built once from both (JournalRunContext). The
// engine reads no widget and no setting of its own.

#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace velto::db {
class Database;
class Query;
}

namespace velto::journal {

// The dialog's "Select Period" choices, counted from 0 as the radio group
// lists them.
enum SelectPeriod : int {
    kMidMonth = 0,
    kBonusRun = 1,
    kSpecialRun = 2,
    kEndMonth = 3,
    kMidAndEndMonth = 4,
    kAllPayRuns = 5,
};

struct JournalDialogChoices {
    QString glId;                       // the GL ID (GLPARA CODE)
    QString period;                     // "YYYYMM"
    int selectPeriod = kEndMonth;       // "Select Period" (SelectPeriod; -1 none)
    bool specialRun = false;            // "Special Run?"
    bool bonusRun = false;              // "Bonus Run?"
    std::array<bool, 5> weeks{};        // "Week1?" .. "Week5?"
    bool trialBalance = false;          // "Check trail balance ?"
    int itemChoice = 0;                 // 0 "Detail Items (individually)", 1 "Consolidated Items by Department"
    int employeeDetail = 0;             // 0 "NA", 1 "Exclude Employee No", 2 "Summary Report"
    QString category;                   // the category box's value
    QStringList categories;             // the values the category box lists
    int reportType = 0;                 // index of the report-type list
    QString reportTypeText;             // its displayed text
    bool printCheckingReport = false;   // "Print Checking Report ?"
    QString order;                      // journal line order, e.g. "COST_CENTRE,GLCODE"
    QString fileName, fileName2;        // the export file boxes
    bool startedByPreview = true;       // Preview (else Export)
    QString companyCode;                // the command's company (section) code
    // The host's employee selection and query profile as bound conditions
    // (" AND ..." on EMPLOYEE/EMPSERV columns), built by the filter builder.
    common::SqlFilter employeeFilter;
    // The session's hide-wage condition of the "Q" mode (bound values).
    common::SqlFilter hideWageCondition;
    // The library's GL grouping of employees (LibraryData: GlGroupingField,
    // GroupByJobGrade, GroupByCategory, GroupByDivision).
    QString glGroupingField;
    bool groupByJobGrade = false, groupByCategory = false, groupByDivision = false;
};

// The GL options of a GL ID (GLPARA CODE = GL ID). A flag is on when its
// PARAMETER is "YES" (IS_CHAR1, IS_CHAR2: "Y"), off without a row unless
// said; a text is empty without a row; an amount is PARAMETER as money.
struct JournalOptions {
    bool costCentreHistory = false;         // CTR
    bool casual = false;                    // CASUAL
    bool jobCost = false;                   // JOBCOST
    bool bankChargeOn = false;              // ISBANKCH
    Money bankCharge;                       // BANKCHG (read only with ISBANKCH)
    bool shiftOtDetail = false;             // SHIFT_OT_TRX
    bool multiCurrency = false;             // MCURRENCY
    bool groupByDr = false;                 // GROUPBY
    bool groupByCr = false;                 // GROUPBY_CR
    bool costCentreProfit = false;          // IS_CTR_PFT
    bool checkCostCentre = true;            // CHECKCTR (on without a row)
    QString ioField;                        // IOField
    QString profitCentreField;              // PROFIT_CENTER
    QStringList drFields;                   // FIELD1..FIELD3
    QStringList crFields;                   // FIELD1_CR..FIELD3_CR
    QString mapByCode, mapCategory;         // "CODE", "JOB" when FIELD2 is "JOB"
    QString awsDateOption;                  // AWSDATE
    QString payDateOption;                  // PDATE
    bool assignmentOn = false;              // ASSIGNMENT
    QString costCentreSplit;                // CTRSPLIT
    QString freeFieldOption;                // FREEFIELD
    bool costReport = false;                // a CSTREP row exists
    QString lineDescOption;                 // LINEDESC
    QString codeFormat;                     // CODEFORMAT
    QString bsCodeFormat;                   // BS_CODEFORMAT
    QString sdfOption;                      // IS_SDF
    bool deptOn = false;                    // IS_DEPT
    QString deptFromPayRecord;              // IS_DEPT_HTRX
    bool char1On = false;                   // IS_CHAR1 ("Y")
    bool char2On = false;                   // IS_CHAR2 ("Y")
    bool allowanceCostCentreMapping = false;// ALLW_MAPPING_CTR
    QString deptMapping;                    // DEPT_MAPPING
    QString companyMapping;                 // COMPANY_MAPPING
    QString companyMapping2;                // COMPANY_MAPPING_CH2
    QString costCentreMapping;              // COST_CENTRE_MAPPING
    Money bankTransferCharge;               // BANKTRX
    bool gstOn = false;                     // IS_GST
    bool subClaimOn = false;                // IS_SUBCLAIM
    QString foreignTextField;               // FTFIELD
    bool claimOn = false;                   // IS_CLAIM
    QString fundOption;                     // FUND
    QString projectOption;                  // PROJECT
    QString debitOption;                    // DEBIT
    bool mapCostCentreOn = false;           // MAPCST
    QString char1Option;                    // CHAR1
    // Options the dialog reads when Preview or Export is pressed.
    bool postMedicalClaims = false;         // MEDICAL
    bool allowanceDetail = false;           // ALWDTL
    bool includeAbsence = false;            // INCLUDER
    bool costCentreDirect = false;          // COSTCTR
    bool cpfDistribution = false;           // CPFDIST: the overtime's employer CPF on the line "OT"
    QString detail;                         // DETAIL text ("YES", "PAYITEM", "DETAILED")
    QString glLineMode;                     // GLLINE
    QString categoryOption;                 // CATEGORY
    QString gstCode;                        // GSTCODE
    bool hasSdfRow = false;                 // a GLPARA row "SDF"
    bool hasNsdfRow = false;                // a GLPARA row "NSDF"
    bool hasFwlOptRow = false;              // a GLPARA row "FWLOPT"

    bool detailOn() const { return detail == QLatin1String("YES"); }
};

// Reads the options of the GL ID.
JournalOptions ReadJournalOptions(db::Database& db, const QString& glId);

// The CPF rate table of a period: "CPFNEW2" from 201009, "CPFNEW" after
// 200706, else "CPF".
QString CpfRateTableForPeriod(const QString& period);

// The pay cycles the dialog's choices select: "Select Period" 0 M, 1 B,
// 2 S, 3 E, 4 M and E; "Special Run?" S, "Bonus Run?" B, "Week1?" to
// "Week5?" 1 to 5; none chosen: E, M, S, B, C, D and 1 to 5.
QStringList BuildCycleFilter(const JournalDialogChoices& choices);

// The condition " and column in (...)" on the cycles (nothing for none),
// each cycle a value of the journal's bound-value list (TParamSQL), with
// the run's further conditions (the employee filter) after it: the one
// filter a query appends and binds.
common::SqlFilter CycleFilter(const QString& column, const QStringList& cycles, const common::SqlFilter& more = {});

struct JournalRunContext {
    db::Database* db = nullptr;         // the company's connection
    QString glId;
    QString formatId;                   // GLPARA "ID" of the GL ID; empty without the row
    bool glIdFound = false;             // the GL ID has its "ID" row
    QString period;                     // "YYYYMM"
    int year = 0, month = 0;
    QDate periodEnd;                    // last day of the period's month
    QStringList cycles;                 // BuildCycleFilter of the choices
    JournalOptions options;
    JournalDialogChoices choices;
    Variants variants;
    common::UserContext user;
    // The user's hide-wage condition on EMPLOYEE (bound values).
    common::SqlFilter hideWageFilter;
    const QString& userId() const { return user.userId; }
    bool trialBalance() const { return choices.trialBalance; }
};

// Builds the run's context: reads the GL options and the format id of the
// dialog's GL ID and the cycles of its choices.
JournalRunContext MakeJournalRunContext(db::Database& db, const JournalDialogChoices& choices,
                                        const common::UserContext& user);

} // namespace velto::journal
