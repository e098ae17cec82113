#pragma once
// The employee's overtime, shift and rest-day rows of the run (P_DTRXOT,
// P_DTRXSF, P_DTRXRD) and the columns of his first EMPMISC row the passes
// ask (CHAR1, NUMERIC1, NUMERIC2), held for the employee being computed. The overtime, shift, rest-day and rate-base passes each
// run more than once for an employee; they share one read, taken with the
// loop's next employees, the tables' reads in one exchange on a server.
//
// What is held belongs to one run, period, cycle and employee, and to the
// outermost transaction that read it (another user's change is seen by the
// next transaction, as the loop's window reads see it). A pass that
// writes one of these rows writes it through write(), which keeps the held
// copy as written; any other write to the table (a deleter, a claims
// transfer, a rollback) makes the next ask read the rows again.

#include "payengine/held_employee.h"
#include "payengine/run_setup.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payrun {

class EmployeeServices;
struct EmployeeInputs;
struct OvertimeRunTables;
template <class Row>
class WindowedReader;
class WindowedRows;

// A row of P_DTRXOT as stored (NULL columns stay NULL).
struct OtDetailRow {
    qint64 rid = 0;
    int otType = 0;
    db::Value hours, factor, status, rate, desc, amount;
};

// A row of P_DTRXSF as stored.
struct ShiftDetailRow {
    qint64 rid = 0;
    int status = 0;
    db::Value count, desc, rate, amount;
};

// A row of P_DTRXRD as stored.
struct RestDayDetailRow {
    qint64 rid = 0;
    QString type;
    db::Value frequency, rate, amount;
};

// What one run of the overtime pass took and left for the employee: a pass
// run again on the same inputs, with his OT rows as it left them, takes
// this instead of rating the rows again. `inputs` and the outputs are the
// pass's own (ot_passes.cpp); the stamp is this object's.
struct OvertimePassResult {
    std::vector<db::Value> inputs;
    // The types' amounts in their order, with the wage classes they count
    // into once the formula pass is done.
    struct Paid {
        Money amount;
        QString fund, socso;
    };
    std::vector<Paid> paid;
    int rateDecimals = 2;
    QString rateFormat;
    // Set when an OT rate was computed (the OT wage, and the rate basis or
    // hourly add-on of the pay type): the values it left.
    bool rated = false;
    std::optional<Money> otWage, otRateBasis, otHourlyAddOn;
    QStringList messages;   // logged by the pass, in order
    bool wrote = false;     // the pass wrote one of the rows
};

// The figure columns of the tables' rows that the passes rate, in the
// order of the bits of a ChangedColumnsUpdates.
inline constexpr const char* kOvertimeFigureColumns[] = {"OT_DESC", "OTFACTOR", "OT_TYPE", "OTRATE", "OTHRS", "OTAMT"};
inline constexpr const char* kShiftFigureColumns[] = {"SHIFT_DESC", "SHIFT_RATE", "SHIFT_NO", "SHIFTAMT"};
inline constexpr const char* kRestDayFigureColumns[] = {"RATE", "FREQUENCY", "AMOUNT"};

// UPDATEs by RID of a table's figure columns, one statement per set of
// changed columns (bits in the order of `columns`), each made at its first
// use and kept: the passes rate every employee's rows alike. A bound value
// whose column is not set is left unused.
class ChangedColumnsUpdates {
public:
    template <size_t N>
    ChangedColumnsUpdates(db::Database& db, const QString& table, const char* const (&columns)[N])
        : ChangedColumnsUpdates(db, table, std::vector<const char*>(columns, columns + N))
    {
    }
    ChangedColumnsUpdates(db::Database& db, const QString& table, std::vector<const char*> columns);
    ~ChangedColumnsUpdates();
    ChangedColumnsUpdates(const ChangedColumnsUpdates&) = delete;
    ChangedColumnsUpdates& operator=(const ChangedColumnsUpdates&) = delete;

    db::Query& of(unsigned changed);

private:
    db::Database& db_;
    QString table_;
    std::vector<const char*> columns_;
    std::vector<std::unique_ptr<db::Query>> updates_;
};

class EmployeeTimeRows {
public:
    explicit EmployeeTimeRows(db::Database& db);
    ~EmployeeTimeRows();
    EmployeeTimeRows(const EmployeeTimeRows&) = delete;
    EmployeeTimeRows& operator=(const EmployeeTimeRows&) = delete;

    // The employee's rows of the run, in RID order; valid until the next
    // call of this object. env and in: the employee being computed, whose
    // record, run set-up and career tell which tables are read together.
    const std::vector<OtDetailRow>& overtime(const EmployeeServices& env, const EmployeeInputs& in);
    const std::vector<ShiftDetailRow>& shifts(const EmployeeServices& env, const EmployeeInputs& in);
    const std::vector<RestDayDetailRow>& restDays(const EmployeeServices& env, const EmployeeInputs& in);
    // CHAR1, NUMERIC1 and NUMERIC2 of the employee's first EMPMISC row by
    // RID; nullptr when he has none.
    const SetupRow* misc(const EmployeeServices& env, const EmployeeInputs& in);

    // Runs a pass's own write of one of the employee's rows (an UPDATE by
    // RID, or an INSERT that gives the new RID), then keeps the held copy
    // as the write left it: `keep` changes the held rows. When the table
    // was written by some other statement since the rows were read, the
    // rows are read again at the next ask instead.
    void writeOvertime(const RunRecord& record, const std::function<void()>& write,
                       const std::function<void(std::vector<OtDetailRow>&)>& keep);
    void writeShift(const RunRecord& record, const std::function<void()>& write,
                    const std::function<void(std::vector<ShiftDetailRow>&)>& keep);
    void writeRestDay(const RunRecord& record, const std::function<void()>& write,
                      const std::function<void(std::vector<RestDayDetailRow>&)>& keep);

    // The passes' updates of the rows' figures (kOvertimeFigureColumns,
    // kShiftFigureColumns, kRestDayFigureColumns), kept for the run.
    ChangedColumnsUpdates& overtimeUpdates() { return overtimeUpdates_; }
    ChangedColumnsUpdates& shiftUpdates() { return shiftUpdates_; }
    ChangedColumnsUpdates& restDayUpdates() { return restDayUpdates_; }

    // The overtime pass's last result for the employee, while nothing has
    // written his OT rows, EMPMISC or YTDEMPL since it was kept (in the same
    // transaction of the same run); nullptr otherwise.
    const OvertimePassResult* overtimeResult(const RunRecord& record) const;
    // Keeps the result of a pass that has just run: call it after the
    // pass's own writes.
    void keepOvertimeResult(const RunRecord& record, OvertimePassResult result);

    // Statements run so far for the three tables and EMPMISC.
    int reads() const;

    // The overtime pass's reading of the set-up of the computation that
    // holds this object (ot_passes.cpp fills it at its first ask).
    std::unique_ptr<OvertimeRunTables>& overtimeTables() { return overtimeTables_; }

private:
    // The employee's held rows of one table.
    template <class Row>
    struct Held : HeldEmployee {
        quint64 seen = 0;
        bool valid = false;
        std::vector<Row> rows;
    };
    template <class Row>
    const std::vector<Row>& rowsOf(const EmployeeServices& env, const EmployeeInputs& in, Held<Row>& held,
                                   const QString& table, WindowedReader<Row>& reader);
    template <class Row>
    void writeThrough(const RunRecord& record, Held<Row>& held, const QString& table, const std::function<void()>& write,
                      const std::function<void(std::vector<Row>&)>& keep);
    template <class Row>
    bool holds(const RunRecord& record, const Held<Row>& held, const QString& table) const;
    // The employee's rows of the table as the reader serves them, held.
    template <class Row>
    void take(const RunRecord& record, Held<Row>& held, const QString& table, WindowedReader<Row>& reader);
    void takeMisc(const RunRecord& record);
    // The window's rows of the tables the run's set-up has types for (and
    // EMPMISC when the rest-day pass asks it), those not held, read together and held:
    // the passes ask them all for each employee.
    void readTogether(const EmployeeServices& env, const EmployeeInputs& in);

    db::Database& db_;
    std::unique_ptr<WindowedReader<OtDetailRow>> overtime_;
    std::unique_ptr<WindowedReader<ShiftDetailRow>> shifts_;
    std::unique_ptr<WindowedReader<RestDayDetailRow>> restDays_;
    std::unique_ptr<WindowedRows> misc_;
    Held<OtDetailRow> heldOvertime_;
    Held<ShiftDetailRow> heldShifts_;
    Held<RestDayDetailRow> heldRestDays_;
    Held<SetupRow> heldMisc_;
    struct KeptResult : HeldEmployee {
        quint64 overtimeSeen = 0, miscSeen = 0, ytdSeen = 0;
        bool valid = false;
        OvertimePassResult result;
    };
    KeptResult overtimeResult_;
    ChangedColumnsUpdates overtimeUpdates_;
    ChangedColumnsUpdates shiftUpdates_;
    ChangedColumnsUpdates restDayUpdates_;
    std::unique_ptr<OvertimeRunTables> overtimeTables_;
};

} // namespace velto::payrun
