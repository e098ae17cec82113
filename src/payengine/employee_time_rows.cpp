#include "payengine/employee_time_rows.h"

#include "payengine/employee_window.h"
#include "payengine/ot_passes.h"
#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

const QString kOvertime = QStringLiteral("P_DTRXOT");
const QString kShift = QStringLiteral("P_DTRXSF");
const QString kRestDay = QStringLiteral("P_DTRXRD");
const QString kMisc = QStringLiteral("EMPMISC");
const QString kYtd = QStringLiteral("YTDEMPL");

// The run writes these rows only for the employee it computes: his write
// leaves the rows read for the employees ahead as they are.
// They are rows of the employee's record of the run alone.
const WindowOptions kOwnRows{48, false, true, true};

} // namespace

ChangedColumnsUpdates::ChangedColumnsUpdates(db::Database& db, const QString& table, std::vector<const char*> columns)
    : db_(db), table_(table), columns_(std::move(columns)), updates_(size_t(1) << columns_.size())
{
}

ChangedColumnsUpdates::~ChangedColumnsUpdates() = default;

db::Query& ChangedColumnsUpdates::of(unsigned changed)
{
    std::unique_ptr<db::Query>& q = updates_.at(changed);
    if (!q) {
        QStringList sets;
        for (size_t i = 0; i < columns_.size(); ++i)
            if (changed & (1u << i))
                sets << QStringLiteral("%1=:%1").arg(QLatin1String(columns_[i]));
        q = std::make_unique<db::Query>(db_, QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ")
                                                 + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE RID=:RID"));
    }
    return *q;
}

EmployeeTimeRows::EmployeeTimeRows(db::Database& db)
    : db_(db)
    , overtime_(std::make_unique<WindowedReader<OtDetailRow>>(
          db,
          QStringLiteral("SELECT EMPCODE, RID, OTTYPE, OTHRS, OTFACTOR, OT_TYPE, OTRATE, OT_DESC, OTAMT FROM P_DTRXOT "
                         "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, RID"),
          QStringLiteral("EMPCODE"), QStringList{kOvertime},
          [](const db::Query& q) {
              return OtDetailRow{q.value(1).asInt(), int(q.value(2).asInt()), q.value(3), q.value(4), q.value(5),
                                 q.value(6),         q.value(7),              q.value(8)};
          },
          kOwnRows))
    , shifts_(std::make_unique<WindowedReader<ShiftDetailRow>>(
          db,
          QStringLiteral("SELECT EMPCODE, RID, SHIFT_STATUS, SHIFT_NO, SHIFT_DESC, SHIFT_RATE, SHIFTAMT FROM P_DTRXSF "
                         "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, RID"),
          QStringLiteral("EMPCODE"), QStringList{kShift},
          [](const db::Query& q) {
              return ShiftDetailRow{q.value(1).asInt(), int(q.value(2).asInt()), q.value(3), q.value(4), q.value(5),
                                    q.value(6)};
          },
          kOwnRows))
    , restDays_(std::make_unique<WindowedReader<RestDayDetailRow>>(
          db,
          QStringLiteral("SELECT EMPCODE, RID, RESTDAY_TYPE, FREQUENCY, RATE, AMOUNT FROM P_DTRXRD "
                         "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, RID"),
          QStringLiteral("EMPCODE"), QStringList{kRestDay},
          [](const db::Query& q) {
              return RestDayDetailRow{q.value(1).asInt(), q.value(2).asString(), q.value(3), q.value(4), q.value(5)};
          },
          kOwnRows))
    // A master row the employee is paid from: on a server it is locked for
    // the run's batch once read.
    , misc_(std::make_unique<WindowedRows>(db,
                                           QStringLiteral("SELECT EMP_NO, CHAR1, NUMERIC1, NUMERIC2 FROM EMPMISC WHERE EMP_NO IN (:WINDOW) "
                                                          "ORDER BY EMP_NO, RID"),
                                           QStringLiteral("EMP_NO"), QStringList{kMisc}, WindowOptions{48, true}))
    , overtimeUpdates_(db, kOvertime, kOvertimeFigureColumns)
    , shiftUpdates_(db, kShift, kShiftFigureColumns)
    , restDayUpdates_(db, kRestDay, kRestDayFigureColumns)
{
}

EmployeeTimeRows::~EmployeeTimeRows() = default;

template <class Row>
bool EmployeeTimeRows::holds(const RunRecord& record, const Held<Row>& held, const QString& table) const
{
    return held.valid && db_.lastWriteTo(table) == held.seen && held.matches(record, db_);
}

template <class Row>
void EmployeeTimeRows::take(const RunRecord& record, Held<Row>& held, const QString& table, WindowedReader<Row>& reader)
{
    reader.bind(QStringLiteral("PERIOD"), record.key.Period).bind(QStringLiteral("CYCLE"), record.key.RunCode);
    const QList<Row>& rows = reader.rowsOf(record.employees, record.key.EmpCode);
    held.rows.assign(rows.begin(), rows.end());
    held.take(record, db_);
    held.seen = db_.lastWriteTo(table);
    held.valid = true;
}

void EmployeeTimeRows::takeMisc(const RunRecord& record)
{
    const QList<SetupRow>& rows = misc_->rowsOf(record.employees, record.key.EmpCode);
    heldMisc_.rows.clear();
    if (!rows.isEmpty())
        heldMisc_.rows.push_back(rows.first());
    heldMisc_.take(record, db_);
    heldMisc_.seen = db_.lastWriteTo(kMisc);
    heldMisc_.valid = true;
}

template <class Row>
const std::vector<Row>& EmployeeTimeRows::rowsOf(const EmployeeServices& env, const EmployeeInputs& in, Held<Row>& held,
                                                 const QString& table, WindowedReader<Row>& reader)
{
    const RunRecord record = env.record();
    if (holds(record, held, table))
        return held.rows;
    readTogether(env, in);
    // The read may have taken this table's rows with the others.
    if (!holds(record, held, table))
        take(record, held, table, reader);
    return held.rows;
}

template <class Row>
void EmployeeTimeRows::writeThrough(const RunRecord& record, Held<Row>& held, const QString& table,
                                    const std::function<void()>& write, const std::function<void(std::vector<Row>&)>& keep)
{
    // Only rows read for this employee and untouched since take the write.
    const bool current = holds(record, held, table);
    write();
    if (!current) {
        held.valid = false;
        return;
    }
    keep(held.rows);
    held.seen = db_.lastWriteTo(table);
}

const std::vector<OtDetailRow>& EmployeeTimeRows::overtime(const EmployeeServices& env, const EmployeeInputs& in)
{
    return rowsOf(env, in, heldOvertime_, kOvertime, *overtime_);
}

const std::vector<ShiftDetailRow>& EmployeeTimeRows::shifts(const EmployeeServices& env, const EmployeeInputs& in)
{
    return rowsOf(env, in, heldShifts_, kShift, *shifts_);
}

const std::vector<RestDayDetailRow>& EmployeeTimeRows::restDays(const EmployeeServices& env, const EmployeeInputs& in)
{
    return rowsOf(env, in, heldRestDays_, kRestDay, *restDays_);
}

void EmployeeTimeRows::readTogether(const EmployeeServices& env, const EmployeeInputs& in)
{
    const RunSetup& setup = env.setup();
    const RunRecord record = env.record();
    std::vector<WindowedStatement*> statements;
    const auto ask = [&](WindowedStatement& reader, bool bound) {
        if (bound)
            reader.bind(QStringLiteral("PERIOD"), record.key.Period).bind(QStringLiteral("CYCLE"), record.key.RunCode);
        statements.push_back(&reader);
    };
    if (!setup.overtimeTypes.empty() && !holds(record, heldOvertime_, kOvertime))
        ask(*overtime_, true);
    if (!setup.shiftTypes.empty() && !holds(record, heldShifts_, kShift))
        ask(*shifts_, true);
    // The rest-day pass asks EMPMISC before its rows, when the employee's
    // NVC may come off the salary it rates.
    if (!setup.restDayTypes.empty()) {
        if (!holds(record, heldRestDays_, kRestDay))
            ask(*restDays_, true);
        if (RestDayPayAsksMisc(in.career, env.employeeRow) && !holds(record, heldMisc_, kMisc))
            ask(*misc_, false);
    }
    if (statements.size() <= 1)
        return;
    WindowedStatement::prepareTogether(statements, record.employees, record.key.EmpCode);
    // Every table read is held for the employee at once: the passes that
    // ask the others next find them without asking the window again.
    for (WindowedStatement* read : statements) {
        if (read == overtime_.get())
            take(record, heldOvertime_, kOvertime, *overtime_);
        else if (read == shifts_.get())
            take(record, heldShifts_, kShift, *shifts_);
        else if (read == restDays_.get())
            take(record, heldRestDays_, kRestDay, *restDays_);
        else if (read == misc_.get())
            takeMisc(record);
    }
}

const SetupRow* EmployeeTimeRows::misc(const EmployeeServices& env, const EmployeeInputs& in)
{
    const RunRecord record = env.record();
    if (!holds(record, heldMisc_, kMisc)) {
        readTogether(env, in);
        if (!holds(record, heldMisc_, kMisc))
            takeMisc(record);
    }
    return heldMisc_.rows.empty() ? nullptr : &heldMisc_.rows.front();
}

void EmployeeTimeRows::writeOvertime(const RunRecord& record, const std::function<void()>& write,
                                     const std::function<void(std::vector<OtDetailRow>&)>& keep)
{
    writeThrough(record, heldOvertime_, kOvertime, write, keep);
}

void EmployeeTimeRows::writeShift(const RunRecord& record, const std::function<void()>& write,
                                  const std::function<void(std::vector<ShiftDetailRow>&)>& keep)
{
    writeThrough(record, heldShifts_, kShift, write, keep);
}

void EmployeeTimeRows::writeRestDay(const RunRecord& record, const std::function<void()>& write,
                                    const std::function<void(std::vector<RestDayDetailRow>&)>& keep)
{
    writeThrough(record, heldRestDays_, kRestDay, write, keep);
}

const OvertimePassResult* EmployeeTimeRows::overtimeResult(const RunRecord& record) const
{
    const KeptResult& k = overtimeResult_;
    const bool current = k.valid && k.matches(record, db_) && db_.lastWriteTo(kOvertime) == k.overtimeSeen && db_.lastWriteTo(kMisc) == k.miscSeen
        && db_.lastWriteTo(kYtd) == k.ytdSeen;
    return current ? &k.result : nullptr;
}

void EmployeeTimeRows::keepOvertimeResult(const RunRecord& record, OvertimePassResult result)
{
    KeptResult& k = overtimeResult_;
    // Outside a transaction another connection's write could not be told.
    k.valid = db_.transactionDepth() > 0;
    k.take(record, db_);
    k.overtimeSeen = db_.lastWriteTo(kOvertime);
    k.miscSeen = db_.lastWriteTo(kMisc);
    k.ytdSeen = db_.lastWriteTo(kYtd);
    k.result = std::move(result);
}

int EmployeeTimeRows::reads() const
{
    return overtime_->reads() + shifts_->reads() + restDays_->reads() + misc_->reads();
}

} // namespace velto::payrun
