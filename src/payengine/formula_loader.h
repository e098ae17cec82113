#pragma once
// Fills the user's formula variables (the FORTRX row) from the employee
// being computed, as the FORMULA table maps them, so that the employee's
// allowance formulas see the pay record's values.

#include "payengine/pay_header_store.h"
#include "payengine/pay_item_store.h"
#include "payrules/formula_runner.h"
#include "payrules/formula_variables.h"
#include "platform/db/query.h"

#include <QDate>
#include <QList>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velto::payengine {

// One FORMULA row: the variable (FORTRX column) and where its value comes
// from.
struct FormulaVariableSource {
    QString column;      // characters 2 to 4 of FIELD
    QString fieldTable;  // FIELDTABLE: source column or keyword
    QString table;       // TABLE: source kind
};

// The FORMULA rows in FIELD order.
QList<FormulaVariableSource> ReadFormulaVariableSources(db::Database& db);

// The texts the formulas of a year's items are taken from: ACTUAL_FORMULA
// of the year's ALLOWNCE rows and MEMO of the ADVANCE rows, by code (the
// last row of a code).
struct FormulaItemTexts {
    QHash<QString, QString> formulas;
    QHash<QString, QString> advanceMemos;
};
FormulaItemTexts ReadFormulaItemTexts(db::Database& db, const QString& year);
// MEMO of the ADVANCE rows by ALLW_DED_CODE (the last row of a code).
QHash<QString, QString> ReadAdvanceMemos(db::Database& db);

struct FormulaLoadContext {
    RunKey run;
    QString userId;
    // The run's own key of the scratch row (payrules::NewFormulaRunId), so
    // that two runs of one user at once do not read each other's values.
    QString runId;
    // The pay days of a no-pay rate formula are the month's working days
    // (both halves), not the employee's divisor.
    bool payDaysAreMonthWorkingDays = false;
    double firstHalfWorkDays = 0;
    double secondHalfWorkDays = 0;
    int periodYear = 0;
    int periodMonth = 0;
    // The run window and the employee's hire and termination dates: the
    // public holidays of the run (PUBLIC) are counted over them.
    QDate runStartDate;
    QDate runEndDate;
    QDate hiredDate;
    QDate terminationDate;
    // The working days from the date the current salary is owed to the day
    // before the run pays it (the back-pay days); asked only when a
    // variable maps them, 0 when not given.
    std::function<double()> backPayWorkDays;
    // The month's entitlement of a leave code; unset, the loader reads it
    // from the employee's leave ledger.
    std::function<double(const QString& leaveCode)> monthEntitlementOfLeave;
    // The employee's EMPLOYEE and EMPMISC rows, every column by its upper-
    // case name (nullopt: no row), when the caller reads them itself (a run
    // reads its next employees' rows at once); unset, the loader reads them.
    std::function<std::optional<QHash<QString, db::Value>>()> employeeRow;
    std::function<std::optional<QHash<QString, db::Value>>()> miscRow;
};

class FormulaVariableLoader {
public:
    // Reads the FORMULA table once for the run, unless given the rows the
    // run read at its start.
    // header: the run's own header row as the other steps of the run read
    // it (none: read here each time).
    explicit FormulaVariableLoader(db::Database& db, RunHeaderRow* header = nullptr,
                                   const QList<FormulaVariableSource>* sources = nullptr);
    // Removes the rows of the runs it wrote.
    ~FormulaVariableLoader();
    FormulaVariableLoader(const FormulaVariableLoader&) = delete;
    FormulaVariableLoader& operator=(const FormulaVariableLoader&) = delete;

    const QList<FormulaVariableSource>& sources() const { return sources_; }
    // Rebuilds the FORTRX row of the context's user and run for the
    // employee. A run's own row (runId not empty) is read by no one but the
    // run's evaluator: it is held here (heldRow) instead of being written.
    void LoadFormulaVariables(const FormulaLoadContext& ctx);
    // The run's row as the last load left it, as the table would give it
    // back (the columns given a value); nullptr when none was loaded for
    // the user and run.
    const payrules::FormulaVariableRow* heldRow(const QString& userId, const QString& runId) const;

    // Public holidays of the run window for the employee.
    int PublicHolidaysInRun(const FormulaLoadContext& ctx);
    // The leave code's total available up to the period's month of its
    // leave year (the ledger's TXENTITLE); 0 without a leave year or row.
    double MonthEntitlementOfLeave(const QString& empCode, const QString& period, const QString& leaveCode);

private:
    db::Database& db_;
    RunHeaderRow* runHeader_;
    QList<FormulaVariableSource> sources_;
    db::Query employee_;
    db::Query header_;
    db::Query misc_;
    db::Query absentDays_;
    db::Query nplDays_;
    db::Query nplDayRate_;
    db::Query nplHours_;
    db::Query shift_;
    db::Query overtime_;
    db::Query holidays_;
    db::Query leaveYear_;
    std::unique_ptr<db::Query> ledger_; // the leave ledger, when the company has it
    db::Query deleteRow_;
    db::Query insertRow_;
    // The runs' own rows by (user, run).
    QHash<std::pair<QString, QString>, payrules::FormulaVariableRow> held_;
};

// SUM(AMOUNT) of the employee's pay items of the code or of "ESPPW" whose
// PERIOD lies in [fromPeriod, toPeriod]: the share-purchase deductions of
// the year so far.
Money GetYTDAllowance(db::Database& db, const QString& empCode, const QString& code, const QString& toPeriod,
                      const QString& fromPeriod);

// Evaluates the formulas of a run's items on the run's formula engine: the
// user's variables are taken from FORTRX before an employee's formulas
// run, the frequency of the item is offered as B10, and the benefit cap
// applies to the insurance-plan code.
class RunFormulaEvaluator {
public:
    struct Settings {
        QString userId;
        QString insurancePlanCode;   // PAYROLL INSURANCE_PLAN; empty: no cap
        Money insuranceCapLimit;     // PAYROLL CAPPING
        // The share-purchase customer caps the "ESPP" deduction by the year
        // (its maximum is the customer code's value) instead.
        bool esppCustomer = false;
        Money esppMaximum;
        payrules::FormulaRunContext context;
        QString runId;                // the run's own row (see FormulaLoadContext)
        // The loader that holds the run's row (none: the row is read from
        // FORTRX).
        const FormulaVariableLoader* variables = nullptr;
    };
    // Reads the year's allowance formulas and the advance memos once,
    // unless given the texts the run read at its start.
    RunFormulaEvaluator(db::Database& db, PayItemStore& items, payrules::FormulaScriptRunner& runner,
                        const QString& year, Settings settings, ui::Prompt& prompt,
                        const FormulaItemTexts* texts = nullptr);

    // Loads the variables of the run's FORTRX row (held by the settings'
    // loader when the run has its own key) into the engine; call after
    // FormulaVariableLoader::LoadFormulaVariables for the employee.
    void beginEmployee(const RunKey& k);
    // The value text of the row's formula of the kind ("ADVANCE" or any
    // other kind for the code's own formula).
    QString evaluate(const QString& kind, const PayItem& row);
    // The interpreter's message when the last evaluate() paid 0.00 for a
    // formula that failed; empty otherwise.
    const QString& formulaError() const { return runner_.formulaError(); }

private:
    db::Database& db_;
    PayItemStore& items_;
    payrules::FormulaScriptRunner& runner_;
    Settings settings_;
    ui::Prompt& prompt_;
    RunKey run_;
    FormulaItemTexts texts_;
    db::Query yearToDate_;
    db::Query esppStart_;
};

} // namespace velto::payengine
