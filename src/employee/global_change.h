#pragma once
// Changing many employees at once: the change definition a user prepares
// (one field of the employee record or a related table, an increment career
// row, allowance lines, the main bank account, a calendar), the checks made
// before a run, the selection of employees and the run that applies the
// definition to each of them.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace velto::common {
class EmptyPayRecords;
class CareerSnapshot;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::employee {

// The page of the form whose change a run applies.
enum class GlobalChangePage {
    ChangeField,
    UpdateAllowance,
    Bank,
    GlobalCalendar,
    GlobalIncrement,
    ShiftPattern,
};

// One entry of the change-field catalogue (GTABLE).
struct GlobalChangeField {
    int no = 0;
    QString table;   // DATABASE1
    QString desc;
    QString field;
};

// The catalogue rows a company starts with, and the menu that shows them.
// Adds only what is missing; a second call writes nothing.
void SeedGlobalChangeCatalogue(db::Database& db);
// The catalogue row of the number; nullopt when there is none.
std::optional<GlobalChangeField> FindGlobalChangeField(db::Database& db, int no);
// Row 20 always names the career row's division.
void RewriteDivisionCatalogueRow(db::Database& db);

// One allowance line of the user's definition (CHGALW).
struct GlobalAllowanceLine {
    QString allowCode;
    Money amt;
    QString isPcb = QStringLiteral("A");       // "A" amount, "R" rate
    QDate startDate, effDate, endDate;
    int startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
    int repaymentTimes = 0;
    QString isPayMonthly = QStringLiteral("T");
    Money totalAmt;                             // TAMT
};

// Field rules of an allowance line. Each throws EmployeeError with the
// user's message.
// A typed year: one or two digits are this century ("25" is 2025); 0 stays
// "not set".
int NormaliseLineYear(int year);
void CheckLineMonth(int month);
// Leaving the number of payments: the end month and year and the total.
void ApplyRepaymentTimes(GlobalAllowanceLine& line);
// Leaving the end month or year: the number of payments and the total.
void ApplyEndPeriod(GlobalAllowanceLine& line);
// The checks and completion before the line is stored.
void CheckLineBeforePost(GlobalAllowanceLine& line);

enum class AllowanceOperation { None, Update, Delete };

// Everything a run needs to know of the form, as the user left it.
struct GlobalChangeDefinition {
    GlobalChangePage page = GlobalChangePage::ChangeField;

    // Change-field page (GDTL).
    QString operation;            // "Change", "Insert" or "Delete"
    int fieldNo = 0;
    QString value;
    Money mvc;
    Money quantum;

    // Career detail / calendar group.
    QString progressionCode;
    QDate effectiveDate;
    QDate paidDate;

    // Global increment page.
    Money mvcPercentage;          // "MVC Percentage"
    // Misc page: allowance whose amount joins the increment base, and the
    // rounding of percentage increments (true: to the next half or whole).
    QString incrementAllowance;
    bool roundToHalf = true;

    // Update allowance page.
    AllowanceOperation allowanceOperation = AllowanceOperation::None;

    // Bank page.
    QString bankId;
    QString bankBranch;

    // Calendar page.
    QString sourceEmployee;

    // Shift pattern page: DAY1..DAY8, each "F", "O" or "H".
    std::array<QString, 8> shiftPattern{QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F"),
                                         QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F")};

    // Selection: a stored query code, "ALL" or "AD-HOC".
    QString queryCode = QStringLiteral("ALL");
    // "AD-HOC": the query chosen by Query Selection when the run starts.
    common::SqlFilter adhocSelection;
    bool includeResigned = false;
};

// What a run did.
struct GlobalChangeResult {
    bool started = false;         // checks passed and the user confirmed
    int selected = 0;
    int processed = 0;            // employees whose change was committed
    bool cancelled = false;
    QStringList failures;         // "<employee>: <message>"
};

// The work list of the global increment (WKEMPL).
struct IncrementDefaults {
    Money increment;              // "Increment$"
    Money percent;                // "Increment%"
    Money quantum;                // "Quantum "
};

// What the value cell of a field change offers: a list to choose from
// (rows of texts, the value in one column), the calendar, or nothing (the
// value is typed).
struct GlobalValueLookup {
    enum class Kind { Typed, Calendar, List };
    Kind kind = Kind::Typed;
    QStringList columns;          // captions of the list's columns
    QList<QStringList> rows;
    int valueColumn = 0;          // the column whose text becomes the value
};

// What a global change takes from the logon: the company database and its
// audit tables, the user, period, filters, company settings and customer.
struct GlobalChangeContext {
    db::Database& db;
    common::AuditTablesSource audit;
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    common::CompanyContext company;
    common::CustomerProfile customer;
};

class GlobalChangeRun {
public:
    // emptyRecords: for the service-row snapshot that follows a new career
    // row; none leaves the snapshot to the next login refresh.
    explicit GlobalChangeRun(GlobalChangeContext context, common::EmptyPayRecords* emptyRecords = nullptr);
    ~GlobalChangeRun();

    // The user's definition rows: made when the form opens, removed when it
    // closes (the work list stays).
    void openDefinition();
    void closeDefinition();
    void saveDefinition(const GlobalChangeDefinition& def);
    GlobalChangeDefinition loadDefinition();

    // The user's allowance lines (CHGALW), in code order.
    QList<GlobalAllowanceLine> allowanceLines();
    // Checks the code and duplicates, completes the line and stores it.
    void postAllowanceLine(GlobalAllowanceLine line, bool isNew);
    void deleteAllowanceLine(const QString& allowCode);

    // The field menu (GLOCHG), three number/description pairs a line.
    QList<QStringList> fieldMenu();
    // The value lookup of a catalogue field (its column name), for the
    // period's year; the employee list keeps, unless resigned staff are
    // included, only the employees active in that year.
    GlobalValueLookup valueLookup(const QString& fieldName, bool includeResigned);
    // The stored employee queries (QUERYHD codes).
    QStringList storedQueries();
    struct WorkListLine {
        QString empNo, empName;
        Money increment, quantum, percent;
    };
    QList<WorkListLine> workList();

    // Adds a work-list line for each selected employee without one.
    int createWorkList(const IncrementDefaults& defaults, bool includeResigned);
    void clearWorkList();

    // Checks of the active page; throws with the user's message. Prompts
    // the pay-group formula question when the change is a pay group.
    void check(const GlobalChangeDefinition& def, ui::Prompt& prompt);
    // The selected employees, in number order.
    QStringList selectEmployees(const GlobalChangeDefinition& def);

    // "Process": checks, the two confirmations, the selection and the run.
    // Each employee's change is one transaction; a failing employee is rolled
    // back, logged in the result and the run goes on with the next. The
    // closing message says how the run ended.
    GlobalChangeResult process(const GlobalChangeDefinition& def, ui::Prompt& prompt, ui::Progress& progress);

    // One employee's change (the caller owns the transaction).
    void applyToEmployee(const GlobalChangeDefinition& def, const QString& empNo, ui::Prompt& prompt);

    // The increment before the new salary is formed; exposed for the form's
    // hints and the tests. roundToHalf: a fraction above .5 gives the next
    // whole, any other fraction .5.
    static Money PercentIncrement(Money base, Money percent, bool roundToHalf, Money quantum = Money());
    static Money RoundIncrementToHalf(Money increment);

    bool formulaFlag() const { return updateFormulas_; }

private:
    struct Impl;
    GlobalChangeContext ctx_;
    common::EmptyPayRecords* emptyRecords_;
    std::unique_ptr<common::CareerSnapshot> snapshot_;
    bool updateFormulas_ = false;
};

} // namespace velto::employee
