#pragma once
// The company-level set-up of one pay run, read once before the first
// employee: the general parameters (PAYPARA), the company parameters of
// the run year (PAYPARA1), the pay groups' periods, the allowance codes of
// the year, the rate parameter tables (PPARA_OT, PPARA_SF, PPARA_DR,
// PPARA_RD, PPARA_PR), the CPF rate rows of the year, the company switches
// (CUSTOM) and the session's customer codes as the run sees them. Steps
// look set-up up here, in memory; only the employee's own rows are read
// per employee.
//
// A row is kept whole (every column by name), so a step reads the columns
// it needs without this header naming each of them.

#include "common/session/customer_profile.h"
#include "payengine/formula_loader.h"
#include "platform/db/value.h"
#include "statutory/community_fund.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
class Record;
}

namespace velto::payrun {

// One set-up row, every column by its upper-case name. Rows read by one
// statement share their column index, so a row costs one vector of values.
class SetupRow {
public:
    // Column positions by upper-case name. Steps look columns up by name
    // hundreds of times an employee: the table is made once per statement,
    // never changed after, and a lookup hashes the name with a short loop
    // instead of the general string hash.
    class ColumnIndex {
    public:
        ColumnIndex() = default;
        // names: upper case; a name given twice keeps its last position.
        explicit ColumnIndex(const QStringList& names);
        // The position of the name as given (case counts), or -1.
        int find(QStringView name) const;
        // The names, in no particular order.
        QStringList keys() const;
        // Names kept (a name given twice counts once).
        int size() const { return count_; }
        // A copy with one more name, at the given position.
        ColumnIndex with(const QString& name, int position) const;

    private:
        struct Entry {
            QString name;
            int position = -1;
        };
        static size_t hashOf(QStringView name);
        void insert(const QString& name, int position);
        void grow();

        std::vector<Entry> slots_;   // open addressing; position -1: empty
        int count_ = 0;
    };

    SetupRow() = default;
    // Copies every column of the record's current row.
    static SetupRow fromRecord(const db::Record& record, const QStringList& columns);
    // The index of a query's columns (upper-case names), built once.
    static std::shared_ptr<const ColumnIndex> indexOf(const QStringList& columns);
    // Copies the query's current row by column position.
    static SetupRow fromQuery(const db::Query& query, const std::shared_ptr<const ColumnIndex>& index);

    bool has(const QString& column) const { return find(column) >= 0; }
    // The row's columns (upper-case names), in no particular order.
    QStringList columns() const { return index_ ? index_->keys() : QStringList(); }
    // A missing column reads as NULL.
    db::Value value(const QString& column) const;
    QString text(const QString& column) const { return value(column).asString(); }
    Money money(const QString& column) const { return value(column).asMoney(); }
    double dbl(const QString& column) const { return value(column).asDouble(); }
    qint64 integer(const QString& column) const { return value(column).asInt(); }
    QDate date(const QString& column) const { return value(column).asDate(); }
    bool boolean(const QString& column) const { return value(column).asBool(); }
    // A "T"/"F" column: true only for "T".
    bool flag(const QString& column) const { return value(column).isT(); }
    void set(const QString& column, const db::Value& v);
    // True when both are copies of one row that neither changed since (a
    // change gives the changed one values of its own): what was taken from
    // one holds for the other.
    bool sharesDataWith(const SetupRow& other) const
    {
        return index_ == other.index_ && values_.constData() == other.values_.constData()
            && values_.size() == other.values_.size();
    }

private:
    // The column's position, whatever the case of the name given; -1.
    int find(const QString& column) const;

    std::shared_ptr<const ColumnIndex> index_;
    QList<db::Value> values_;
};

// Every row of the statement, sharing one column table.
std::vector<SetupRow> readSetupRows(db::Database& db, const QString& sql,
                                    std::initializer_list<std::pair<QString, db::Value>> params = {});

// A pay group's run window of one period.
struct PayGroupWindow {
    QString payGroup;
    QString period;
    QDate start;
    QDate mid;
    QDate end;
    Money total;        // TOTAL: the weeks of a weekly group's period
    SetupRow row;
};

// The company switches (CUSTOM rows) a run asks, typed, read once when the
// run starts. A missing row is off (or empty text).
struct RunSwitches {
    bool leaveProcessCancel = false;    // LEAVE/PROCESS_CANCEL "YES"
    QString prorateAllowanceMode;       // PAYROLL/PRORATE_ALLW
    bool guaranteedOt = false;          // PAYROLL/GUARENTEEDOT "YES"
    QString guaranteedOtCode;           // PAYROLL/GUARENTEEDCD, trimmed: the top-up's item code
    bool fixedAmount = false;           // PAYROLL/FIXED_AMT "YES"
    bool sdf = false;                   // PAYROLL/SDF "YES": mid-month runs compute SDF
    bool cpfOnAllowances = false;       // PAYROLL/CPFALLOW "YES"
    // CPF is computed on allowance items: the switch above, or a customer
    // whose own code is that mode's (set where the run's set-up is read).
    bool cpfOnAllowanceItems = false;
    bool autoNpl = false;               // AUTONPL/AUTONPL "AUTONPL"
    QString eClaimCycle;                // ECLAIM/CYCLE
    bool servicePointRestDay = false;   // PAYROLL/SERVICE_POINT_RD "YES"
    bool eClaim = false;                // ECLAIM/ECLAIM "YES"
    QString eClaimDefaultCycle;         // ECLAIM/DEFAULT_CYCLE
    bool anniversaryLeave = false;      // LEAVE/ENTITLEMENT "ANNIVERSARY"
    bool fundNonPayable = false;        // PAYROLL/IS_FUND_NONPY "YES"
    QString insurancePlan;              // PAYROLL/INSURANCE_PLAN: the capped allowance code
    QString benefitCapping;             // PAYROLL/CAPPING: its yearly limit
    QString otRate;                     // PAYROLL/OTRATE
    QString payCode;                    // PAYROLL/PAYCODE
    QString nplOw;                      // PAYROLL/IS_NPL_OW
    bool weekly = false;                // PAYROLL/WEEKLY "YES" or WEEKLY/WEEKLY "WEEKLY"
    bool communityFunds = false;        // any CFUNDS row
    // VORKEN/SRS "VORKEN": recurring formula items are prorated by the
    // working days of their own dates.
    bool formulaItemsByWorkDays = false;
    // PAYROLL/GETCPFMAX "YES": the CPF ceilings count every record of the
    // employee's CPF account.
    bool cpfMaxOverAccount = false;

    // values: PARAMETER_VALUE by "MODULE|PARAMETER" (the first row of a key).
    static RunSwitches fromCustomValues(const QHash<QString, QString>& values);
    // The SRS scheme (VORKEN/SRS "VORKEN") and the codes of its employer and
    // employee items (VORKEN/SRSER, VORKEN/SRSEE; empty: the default codes).
    bool srs = false;
    QString srsEmployerCode = QStringLiteral("SRSER");
    QString srsEmployeeCode = QStringLiteral("SRSEE");
};

struct RunSetup {
    QString period;     // "YYYYMM" of the run
    QString runCode;
    int year = 0;       // of the period
    // Where the company's data is (its file, or its database on the
    // server), as the run's own connection names it: a worker's connection
    // to an overlay or a copy of the file names something else.
    QString databaseLocation;

    SetupRow generalParameters;              // PAYPARA (first row)
    std::optional<SetupRow> companyParameters; // PAYPARA1 of the year
    std::optional<SetupRow> previousYearParameters; // PAYPARA1 of the year before
    std::optional<SetupRow> nextYearParameters;     // PAYPARA1 of the year after

    // PGRP_TRX rows of the run period and of the period before, by pay group.
    QHash<QString, PayGroupWindow> windows;
    QHash<QString, PayGroupWindow> previousWindows;
    // The WEEKLY group's rows of the year by "PERIOD|week" (TOTAL is the
    // week of the period).
    QHash<QString, PayGroupWindow> weeklyWindows;
    // Every PGRP_TRX row of the run year and the year before, by
    // "PAY_GROUP|PERIOD" (first row of a key).
    QHash<QString, PayGroupWindow> periodWindows;
    // The periods whose PGRP_TRX rows were read whole, whatever their YEAR
    // says (the run period, the one before, and the first and last of the
    // run year), and the set-up connection's last write to the table then.
    QStringList wholePeriods;
    quint64 payGroupPeriodWrites = 0;
    // Their rows, by "PAY_GROUP|PERIOD" (first row of a key).
    QHash<QString, PayGroupWindow> keyedPeriodWindows;

    // ALLOWNCE rows of the year, by ALLOW_CODE.
    QHash<QString, SetupRow> allowanceCodes;
    // The connection the set-up was read on and its last write to ALLOWNCE
    // then: a connection that has written the table since (any other: at
    // all) asks the table what it holds.
    const db::Database* readOn = nullptr;
    quint64 allowanceWrites = 0;
    // Rate parameter rows of the year, in key order.
    std::vector<SetupRow> overtimeTypes;     // PPARA_OT
    std::vector<SetupRow> shiftTypes;        // PPARA_SF
    std::vector<SetupRow> dailyHours;        // PPARA_DR
    std::vector<SetupRow> restDayTypes;      // PPARA_RD
    std::vector<SetupRow> prorationCodes;    // PPARA_PR (every year)
    // YRCODE working days by (YRCODE, CODE) "year|code"; empty when the
    // table is missing.
    QHash<QString, Money> yearWorkingDays;
    // CPFNEW2 rows of the year.
    std::vector<SetupRow> cpfRates;
    // OTCEILING rows in RID order; empty when the table is missing.
    std::vector<SetupRow> otCeilings;
    // The company's union pay code of the item "UNI": UNIONCODE of the
    // first bonus definition that names one; empty when none does.
    QString unionItemCode;
    // The formula variables' sources (FORMULA), the year's item formulas
    // and the advance memos (every ADVANCE row's code is a key of the
    // memos): no run writes these tables. Unset where the table is missing
    // (the steps that need them read them, and fail, as they would).
    std::optional<QList<payengine::FormulaVariableSource>> formulaSources;
    std::optional<payengine::FormulaItemTexts> formulaTexts;
    // The community fund ranges of the period's fund table; empty when the
    // table is missing.
    QList<statutory::CommunityFundRange> communityFundRanges;
    // The CUSTOM switches the run asks.
    RunSwitches switches;
    // The customer codes of the session, as the run sees them: with CPF on
    // allowance items switched on the run has a customer code of its own.
    common::CustomerProfile customer;

    const SetupRow* allowance(const QString& code) const;
    const PayGroupWindow* window(const QString& payGroup) const;
    const PayGroupWindow* previousWindow(const QString& payGroup) const;
    const PayGroupWindow* periodWindow(const QString& payGroup, const QString& period) const;
    // What a keyed lookup of the group's first PGRP_TRX row of the period
    // (by RID) finds on db: the window, or null when the group has no row.
    // Unset when the set-up cannot tell: a period not read whole, or a db
    // that has written the table since the set-up was read (any other
    // connection: at all).
    std::optional<const PayGroupWindow*> keyedPeriodWindow(const db::Database& db, const QString& payGroup,
                                                          const QString& period) const;
    // Whether what the set-up read of the table is still what db would
    // read: db is the set-up's connection and has not written the table
    // since (writesWhenRead, its last write then), or another connection
    // that has not written it at all.
    bool stillAsRead(const db::Database& db, const QString& table, quint64 writesWhenRead) const;
    const PayGroupWindow* weeklyWindow(const QString& period, int week) const;
    // The first OTCEILING row of the classification (and OT type, when
    // given and the table has the column); null when none.
    const SetupRow* otCeiling(const QString& code, const QString* otType = nullptr) const;
    // PPARA_DR daily_hour of a pay-type key, when the year has that row.
    std::optional<Money> dailyHoursFor(const QString& payTypeKey) const;
};

// Reads the set-up of a run of the period and run code; customer: the
// session's customer codes.
RunSetup loadRunSetup(db::Database& db, const QString& period, const QString& runCode,
                      const common::CustomerProfile& customer = common::CustomerProfile());

} // namespace velto::payrun
