#pragma once
#include <QHash>
// The run's year-to-date row (YTDEMPL) of an employee, which the CPF
// ceilings, reports and later runs of the period read, and the totals of the
// employee's other cycles of the same period.

#include "platform/db/followed_writes.h"
#include "platform/db/query.h"
#include "platform/money.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velto::payengine {

// The values of the computation that go into the row.
struct YtdRecordValues {
    Money employeeCpf;
    Money employerCpf;
    Money cpfTotalWage;
    Money cpfOrdinaryWage;
    Money cpfAdditionalWage;
    double cpfWageFactor = 1.0;
    bool levyClassEmployee = false;
    Money owSnapshot;        // NSPOT
    Money awSnapshot;        // NSPSHIFT
    Money actualAwPaid;
    Money nplWage;
    Money adjustedCpfWage;
    Money msoWage;
    Money unionWage;
    Money mso;               // the header's ANLV_BAL
    Money msoExcess;
    Money cpfPercentFraction; // the CPF percentage as a fraction
    Money msoAdd;
    Money msoAddWage;
    Money awCpfEmployee;
    Money owCpfEmployee;
    Money awCpfEmployer;
    Money owCpfEmployer;
    Money grossWage;
    Money otWage;
    double nplDays = 0;
    double absentDays = 0;
    double workDays = 0;     // the header's PAYDAY
    Money excessEmployeeCpf;
    Money excessEmployerCpf;
};

// What the employee's other cycles of the period already paid.
struct OtherCycleTotals {
    Money grossWage;
    Money cpfWage;
    Money msoWage;
    Money mso;
    Money msoAdd;
    Money msoAddWage;
    Money unionWage;
    Money nspOt;
    Money nspShift;
    Money nspOtB;
    Money nspShiftB;
    Money nplWage;
    Money employeeCpf;
    Money awCpfEmployee;
    Money owCpfEmployee;
    Money employerCpf;
    Money awCpfEmployer;
    Money owCpfEmployer;
    Money owWage;
    Money awWage;
    Money cpfOwWage;
    Money cpfAwWage;
    Money msoExcess;
    Money actualAwPaid;
    Money excessEmployee;
    Money excessEmployer;
    QString bonusCycleFlag;  // FLAG of the period's "B" CYCLE row
    QString deductFund;      // DEDUCT_FUND of the run's own CYCLE row
    bool runCycleRowFound = false;
};

// Makes the employee's year-to-date row of a run (:EMPCODE, :PERIOD,
// :CYCLE). Every writer of a new row uses it: the payment mode (GRP_C_SHIFT)
// stays NULL until the run's payment is split, since the column's own 0
// means "all to the bank" and would override the employee's mode.
QString NewYtdRowSql();
// The same with every column the run's computation writes (:GRP_C_SHIFT,
// the values of YtdRecordValues, :EXCESS_EE and :EXCESS_ER).
QString NewYtdRowWithValuesSql();

// What the run knows of its own year-to-date row (:EMPCODE, :PERIOD,
// :CYCLE; the key is unique) between its own writes: whether it is there,
// its payment mode, and how many rows of the employee's period carry an
// excess employee CPF. Both passes of an employee ask for these before and
// after writing the row, so they are read in one statement and the stores
// that write the row keep them in step. Any other write to YTDEMPL through
// the connection, a rollback or a new transaction has them read again.
class OwnYtdRow {
public:
    // When a run's new row is written: at once by ensureRow(), or together
    // with its values by the year-to-date store's write (the row's mode
    // waits with it), so that the record's row is one insert. The second
    // is for a caller that always writes the values after the payment mode
    // in the same transaction (the pay record's assembly).
    enum class NewRow { AtOnce, WithValues };
    explicit OwnYtdRow(db::Database& db, NewRow newRow = NewRow::AtOnce);

    struct State {
        bool found = false;
        std::optional<int> mode;   // GRP_C_SHIFT
        bool ownExcess = false;    // the row's own EXCESS_EE is not 0
        int periodExcessRows = 0;  // rows of the period, the own one included, with an excess
        // EMPLOYEECPF and EMPLOYERCPF as the row holds them, when the
        // store's own write of the values made it so; none otherwise.
        std::optional<std::pair<Money, Money>> cpf;
    };
    const State& state(const QString& empCode, const QString& period, const QString& cycle);
    // Sends the read of the state with the connection's next exchange, for
    // the state() that follows while nothing was written to YTDEMPL since
    // (on PostgreSQL its own exchange is saved). Nothing when the state is
    // held.
    void readAhead(const QString& empCode, const QString& period, const QString& cycle);
    // The state as a read of the period's rows made for this transaction
    // tells it, while nothing was written to YTDEMPL through the connection
    // since that read: state() then gives it as if it had read it.
    void tell(const QString& empCode, const QString& period, const QString& cycle, const State& state);
    // The state as held, when it is the row's as the table holds it now
    // (state() would not read it again); none otherwise.
    const State* held(const QString& empCode, const QString& period, const QString& cycle) const
    {
        return current(empCode, period, cycle) ? &state_ : nullptr;
    }

    // A store's write to the row: `write` runs the statement, `patch` makes
    // the state what the write left. The state stays current only when it
    // was current for the key before and the write was the connection's
    // only one since.
    // Appends the run's row when the state says there is none; a new row
    // has no mode and no excess.
    void ensureRow(const QString& empCode, const QString& period, const QString& cycle);

    // A new row that waits for its values (NewRow::WithValues): the mode
    // is kept with it instead of written; false when there is none.
    bool keepModeWithNewRow(const QString& empCode, const QString& period, const QString& cycle, int mode);
    // The new row's mode, when the row waits for its values; the row
    // counts as written from here on.
    std::optional<std::optional<int>> takeNewRow(const QString& empCode, const QString& period, const QString& cycle);

    // Columns and values of a write of the row, by parameter name.
    using Binds = std::vector<std::pair<QString, db::Value>>;
    // The run's new row with its values (every parameter of
    // NewYtdRowWithValuesSql), held back inside a transaction so that the
    // writes of the same row that follow, while nothing may see the table,
    // go into its one insert; sent at once outside a transaction.
    void holdNewRow(const QString& empCode, const QString& period, const QString& cycle, const Binds& binds);
    // Sets the columns in the held insert of the row; false when none is
    // held (the caller writes them itself).
    bool intoHeldNewRow(const QString& empCode, const QString& period, const QString& cycle, const Binds& binds);

    // The updates of the row that the stores sharing this make in place,
    // for a caller that knows the row (followed by its key, rowKey()).
    db::FollowedRowWrites& followed() { return followed_; }
    static QString rowKey(const QString& empCode, const QString& period, const QString& cycle);

    template <class Write, class Patch>
    void written(const QString& empCode, const QString& period, const QString& cycle, Write&& write, Patch&& patch)
    {
        const bool wasCurrent = current(empCode, period, cycle);
        write();
        if (keptInStep(wasCurrent))
            patch(state_);
    }

private:
    bool current(const QString& empCode, const QString& period, const QString& cycle) const;
    // After a write: whether it was the only one since the state was current.
    bool keptInStep(bool wasCurrent);
    bool newRowWaits(const QString& empCode, const QString& period, const QString& cycle) const;
    void keepAsCurrent(const QString& empCode, const QString& period, const QString& cycle);
    db::Database& db_;
    NewRow newRow_;
    // The key and transaction of a new row not written yet, and its mode.
    struct WaitingRow {
        QString empCode, period, cycle;
        quint64 transaction = 0;
        quint64 rollbacks = 0; // the connection's last write of no known table (a rollback)
        std::optional<int> mode;
    };
    std::optional<WaitingRow> waiting_;
    db::FollowedRowWrites followed_;
    db::Query read_;
    db::Query insert_;
    // The read sent ahead: its key, and YTDEMPL's last write and the
    // transaction when it was sent.
    struct Ahead {
        QString empCode, period, cycle;
        quint64 seq = 0;
        quint64 transaction = 0;
    };
    std::optional<Ahead> ahead_;
    QString empCode_, period_, cycle_;
    State state_;
    quint64 seq_ = 0;
    quint64 transaction_ = 0;
    bool valid_ = false;
};

class YtdStore {
public:
    // own: the run's row as the payment-mode store of the same run sees it
    // (none: the store keeps its own).
    explicit YtdStore(db::Database& db, OwnYtdRow* own = nullptr);

    // Writes the run's row (appending it when missing) and returns its
    // ACTUAL_AW_PAID, which the run adds to its own total.
    Money WriteYtdRecord(const QString& empCode, const QString& period, const QString& cycle, const YtdRecordValues& v);
    // Whether any row of the employee's period carries an excess employee CPF.
    bool HasExcessEmployeeCpf(const QString& empCode, const QString& period);
    // otherCycleRows false: the caller knows the employee has no row of
    // another cycle in the period, and the rows are not read (the CYCLE
    // rows' flags still are).
    OtherCycleTotals LoadOtherCycleTotals(const QString& empCode, const QString& period, const QString& runCode,
                                          bool otherCycleRows = true);
    // Removes the run's row (clearing a record).
    void DeleteYtdRecord(const QString& empCode, const QString& period, const QString& cycle);
    // The run's row as this store last read or wrote it, while nothing else
    // wrote the table since; none otherwise.
    const OwnYtdRow::State* heldOwnRow(const QString& empCode, const QString& period, const QString& cycle) const
    {
        return own_.held(empCode, period, cycle);
    }

private:
    db::Query update_;
    db::Query updateWithExcess_;
    db::Query excess_;
    db::Query others_;
    db::Query cycleRow_;
    db::Query delete_;
    // A run's CYCLE rows, read once for every employee; read again after
    // this connection writes CYCLE.
    struct CycleRow {
        bool found = false;
        QString flag, deductFund;
    };
    const CycleRow& cycleRow(const QString& period, const QString& cycle);
    db::Database& db_;
    std::unique_ptr<OwnYtdRow> ownRowHere_;
    OwnYtdRow& own_;
    QHash<QString, CycleRow> cycleRows_;
    quint64 cycleRowsSeq_ = 0;
};

} // namespace velto::payengine
