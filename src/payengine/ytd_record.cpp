/*
 * Keeps an employee's YTDEMPL row for a run: creates it, writes the assembled CPF, wage and day
 * figures, and sums the period's other cycles. OwnYtdRow remembers the row's state, so repeated
 * questions within a transaction need no query, and it can let a new row wait in memory until its
 * values are known. YtdStore asks it for the state, has it ensure the row, then writes through a
 * held insert, a merge into that insert, or an update. The remembered state holds only within one
 * transaction and until YTDEMPL is written by other means.
 */
#include "payengine/ytd_record.h"

#include <algorithm>
#include <utility>

#include "common/values/rounding.h"
#include "platform/db/database.h"

namespace velto::payengine {

namespace {

// Each placeholder needs a bind of the same name in WriteYtdRecord, and the full insert below
// lists the same columns, so a new column has to be added in all three places.
const char* const updateSql =
    "UPDATE YTDEMPL SET EMPLOYEECPF=:EMPLOYEECPF, EMPLOYERCPF=:EMPLOYERCPF, CPFOWWAGE=:CPFOWWAGE, CPFAWWAGE=:CPFAWWAGE, "
    "ORI_OWWAGE=:ORI_OWWAGE, ORI_AWWAGE=:ORI_AWWAGE, NSPOT=:NSPOT, NSPSHIFT=:NSPSHIFT, ACTUAL_AW_PAID=:ACTUAL_AW_PAID, "
    "NPLWAGE=:NPLWAGE, ADJCPFWAGE=:ADJCPFWAGE, MSOWAGE=:MSOWAGE, UNIONWAGE=:UNIONWAGE, MSO=:MSO, MSO_EXCESS=:MSO_EXCESS, "
    "CPF_PERCENT=:CPF_PERCENT, MSOADD=:MSOADD, MSOADDWAGE=:MSOADDWAGE, AWCPFEMPEE=:AWCPFEMPEE, OWCPFEMPEE=:OWCPFEMPEE, "
    "AWCPFEMPER=:AWCPFEMPER, OWCPFEMPER=:OWCPFEMPER, GROSSWAGE=:GROSSWAGE, OTWAGE=:OTWAGE, NPLDAY=:NPLDAY, "
    "ABSENTDAY=:ABSENTDAY, WORKDAY=:WORKDAY";
// Kept apart so that the plain update can leave the excess columns untouched.
const char* const excessSql = ", EXCESS_EE=:EXCESS_EE, EXCESS_ER=:EXCESS_ER";
const char* const ytdRunWhere = " WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE";

void bindYtdRun(db::Query& q, const QString& empCode, const QString& period, const QString& cycle)
{
    q.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
}

} // namespace

// Adds the row with its key alone. The NULL in GRP_C_SHIFT reads back as a row without a mode.
QString NewYtdRowSql()
{
    return QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT) VALUES (:EMPCODE, :PERIOD, :CYCLE, NULL)");
}

// The text doubles as a mark: intoHeldNewRow compares a held write's SQL with it to tell whether
// values can be merged, so holder and merger must both take it from here.
QString NewYtdRowWithValuesSql()
{
    return QStringLiteral(
        "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT, EMPLOYEECPF, EMPLOYERCPF, CPFOWWAGE, CPFAWWAGE, ORI_OWWAGE, "
        "ORI_AWWAGE, NSPOT, NSPSHIFT, ACTUAL_AW_PAID, NPLWAGE, ADJCPFWAGE, MSOWAGE, UNIONWAGE, MSO, MSO_EXCESS, CPF_PERCENT, "
        "MSOADD, MSOADDWAGE, AWCPFEMPEE, OWCPFEMPEE, AWCPFEMPER, OWCPFEMPER, GROSSWAGE, OTWAGE, NPLDAY, ABSENTDAY, WORKDAY, "
        "EXCESS_EE, EXCESS_ER) VALUES (:EMPCODE, :PERIOD, :CYCLE, :GRP_C_SHIFT, :EMPLOYEECPF, :EMPLOYERCPF, :CPFOWWAGE, "
        ":CPFAWWAGE, :ORI_OWWAGE, :ORI_AWWAGE, :NSPOT, :NSPSHIFT, :ACTUAL_AW_PAID, :NPLWAGE, :ADJCPFWAGE, :MSOWAGE, "
        ":UNIONWAGE, :MSO, :MSO_EXCESS, :CPF_PERCENT, :MSOADD, :MSOADDWAGE, :AWCPFEMPEE, :OWCPFEMPEE, :AWCPFEMPER, "
        ":OWCPFEMPER, :GROSSWAGE, :OTWAGE, :NPLDAY, :ABSENTDAY, :WORKDAY, :EXCESS_EE, :EXCESS_ER)");
}

namespace {

const QString ytdTable = QStringLiteral("YTDEMPL");

// The separator keeps neighbouring parts from running together: without it, employee A1 with
// period 2 and employee A with period 12 would share a key. Holding, taking back and following a
// row all depend on the same key.
QString heldRowKey(const QString& empCode, const QString& period, const QString& cycle)
{
    return empCode + QChar(0x1f) + period + QChar(0x1f) + cycle;
}

} // namespace

QString OwnYtdRow::rowKey(const QString& empCode, const QString& period, const QString& cycle)
{
    return heldRowKey(empCode, period, cycle);
}

// The binds must cover every placeholder of the full insert, since nothing is filled in here.
void OwnYtdRow::holdNewRow(const QString& empCode, const QString& period, const QString& cycle, const Binds& binds)
{
    db_.holdWrite(db::Database::HeldWrite{ytdTable, heldRowKey(empCode, period, cycle), NewYtdRowWithValuesSql(), binds});
}

// Merges values into an insert that is still held, and returns false when the caller has to write
// the row itself. Taking the held write removes it, so it is put back on both paths that found
// one, also when it is another statement.
bool OwnYtdRow::intoHeldNewRow(const QString& empCode, const QString& period, const QString& cycle, const Binds& binds)
{
    const QString key = heldRowKey(empCode, period, cycle);
    std::optional<db::Database::HeldWrite> held = db_.takeHeldWrite(ytdTable, key);
    if (!held)
        return false;
    if (held->sql != NewYtdRowWithValuesSql()) {
        db_.holdWrite(std::move(*held));
        return false;
    }
    // A column already bound gets the new value and the others keep theirs. This is how the mode
    // in GRP_C_SHIFT survives a second write that does not bind it.
    for (const auto& [column, value] : binds) {
        const auto at = std::find_if(held->binds.begin(), held->binds.end(), [&](const auto& b) { return b.first == column; });
        if (at != held->binds.end())
            at->second = value;
        else
            held->binds.emplace_back(column, value);
    }
    db_.holdWrite(std::move(*held));
    return true;
}

// The read is built from scalar subqueries, so it gives one row even when the employee has none,
// and state() needs no end-of-data check. OWN_EXCESS counts the run's cycle alone, EXCESS_ROWS
// every cycle of the period.
OwnYtdRow::OwnYtdRow(db::Database& db, NewRow newRow)
    : db_(db)
    , newRow_(newRow)
    , followed_(db, ytdTable)
    , read_(db, QStringLiteral(
          "SELECT (SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE) AS N, "
          "(SELECT GRP_C_SHIFT FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE) AS MODE, "
          "(SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE "
          "AND EXCESS_EE IS NOT NULL AND EXCESS_EE<>0) AS OWN_EXCESS, "
          "(SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
          "AND EXCESS_EE IS NOT NULL AND EXCESS_EE<>0) AS EXCESS_ROWS"))
    , insert_(db, NewYtdRowSql())
{
}

// Afterwards the state says found, though the row may exist only as waiting_. A caller using
// NewRow::WithValues must therefore fetch it with takeNewRow and write it, or it never reaches the
// table.
void OwnYtdRow::ensureRow(const QString& empCode, const QString& period, const QString& cycle)
{
    if (state(empCode, period, cycle).found)
        return;
    // Outside a transaction nothing says when the values come.
    if (newRow_ == NewRow::WithValues && db_.transactionDepth() > 0) {
        // The transaction serial and the rollback mark are noted now, so that newRowWaits can
        // later tell whether the row still stands.
        waiting_ = WaitingRow{empCode, period, cycle, db_.transactionSerial(), db_.lastWriteTo(QString()), std::nullopt};
        state_.found = true;
        state_.mode.reset();
        state_.ownExcess = false;
        return;
    }
    written(empCode, period, cycle, [&] {
        bindYtdRun(insert_, empCode, period, cycle);
        insert_.exec();
    }, [](State& s) {
        s.found = true;
        s.mode.reset();
        s.ownExcess = false;
    });
}

// The remembered state answers only for the same key, in the same open transaction, with no write
// to YTDEMPL since it was taken. Outside a transaction it is never current, so each question goes
// to the database.
bool OwnYtdRow::current(const QString& empCode, const QString& period, const QString& cycle) const
{
    return valid_ && seq_ == db_.lastWriteTo(QStringLiteral("YTDEMPL")) && transaction_ == db_.transactionSerial()
        && db_.transactionDepth() > 0 && empCode_ == empCode && period_ == period && cycle_ == cycle;
}

// Carries the state over a write of our own. If it was current before and the newest write of the
// database went to YTDEMPL, the mark moves along: with the state taken at 7 and our write numbered
// 8, seq_ becomes 8. Otherwise the state is dropped and read again when next asked for. The result
// tells which of the two happened.
bool OwnYtdRow::keptInStep(bool wasCurrent)
{
    if (wasCurrent && db_.lastWriteTo(QStringLiteral("YTDEMPL")) == db_.writeSequence()) {
        seq_ = db_.writeSequence();
        return true;
    }
    valid_ = false;
    return false;
}

bool OwnYtdRow::newRowWaits(const QString& empCode, const QString& period, const QString& cycle) const
{
    // A rollback since takes the waiting row with it.
    return waiting_ && waiting_->transaction == db_.transactionSerial() && db_.transactionDepth() > 0
        && waiting_->rollbacks == db_.lastWriteTo(QString())
        && waiting_->empCode == empCode && waiting_->period == period && waiting_->cycle == cycle;
}

// True means the mode travels with the waiting row and goes into its insert. False means no such
// row waits and nothing was kept, so the mode still has to be written.
bool OwnYtdRow::keepModeWithNewRow(const QString& empCode, const QString& period, const QString& cycle, int mode)
{
    if (!newRowWaits(empCode, period, cycle))
        return false;
    waiting_->mode = mode;
    if (current(empCode, period, cycle))
        state_.mode = mode;
    return true;
}

// The outer optional tells whether a new row waited, the inner one whether it has a mode. A
// waiting row without a mode thus differs from no waiting row. The row is handed over once: a
// second call finds nothing.
std::optional<std::optional<int>> OwnYtdRow::takeNewRow(const QString& empCode, const QString& period, const QString& cycle)
{
    if (!newRowWaits(empCode, period, cycle)) {
        waiting_.reset();
        return std::nullopt;
    }
    const std::optional<int> mode = waiting_->mode;
    waiting_.reset();
    return mode;
}

// Sends the state query early so that state() can collect the answer later. It does nothing when
// the state is already current or no transaction is open, as the answer could not be trusted to
// hold then.
void OwnYtdRow::readAhead(const QString& empCode, const QString& period, const QString& cycle)
{
    ahead_.reset();
    if (current(empCode, period, cycle) || db_.transactionDepth() == 0)
        return;
    bindYtdRun(read_, empCode, period, cycle);
    read_.openAhead();
    ahead_ = Ahead{empCode, period, cycle, db_.lastWriteTo(QStringLiteral("YTDEMPL")), db_.transactionSerial()};
}

// Takes a state the caller already knows in place of a query. Nothing checks it against the table,
// so it must be true at the time of the call. CPF amounts are dropped from it, and outside a
// transaction the call has no effect on the state.
void OwnYtdRow::tell(const QString& empCode, const QString& period, const QString& cycle, const State& state)
{
    ahead_.reset();
    if (db_.transactionDepth() == 0)
        return;
    if (waiting_ && !newRowWaits(empCode, period, cycle))
        waiting_.reset();
    state_ = state;
    state_.cpf.reset();
    keepAsCurrent(empCode, period, cycle);
}

// The reference points at the one remembered state, which later calls overwrite, so a value needed
// beyond them has to be copied.
const OwnYtdRow::State& OwnYtdRow::state(const QString& empCode, const QString& period, const QString& cycle)
{
    if (current(empCode, period, cycle))
        return state_;
    // Another employee's or transaction's row that waited is gone with it
    // (its transaction rolled back before the values came).
    if (waiting_ && !newRowWaits(empCode, period, cycle))
        waiting_.reset();
    // The early answer is used up here whether it fits or not. It counts only for the same key and
    // transaction with no write to YTDEMPL since it was sent; otherwise the query runs afresh.
    const std::optional<Ahead> ahead = std::exchange(ahead_, std::nullopt);
    if (ahead && ahead->empCode == empCode && ahead->period == period && ahead->cycle == cycle
        && ahead->seq == db_.lastWriteTo(QStringLiteral("YTDEMPL")) && db_.transactionDepth() > 0
        && ahead->transaction == db_.transactionSerial()) {
        read_.takeAhead();
    } else {
        bindYtdRun(read_, empCode, period, cycle);
        read_.open();
    }
    state_ = State();
    state_.found = read_.integer(QStringLiteral("N")) > 0;
    if (!read_.isNull(QStringLiteral("MODE")))
        state_.mode = int(read_.integer(QStringLiteral("MODE")));
    state_.ownExcess = read_.integer(QStringLiteral("OWN_EXCESS")) > 0;
    state_.periodExcessRows = int(read_.integer(QStringLiteral("EXCESS_ROWS")));
    read_.close();
    keepAsCurrent(empCode, period, cycle);
    return state_;
}

// The state just taken is the employee's until YTDEMPL is written or the
// transaction ends; a new row of his that waits for its values counts as
// found, in its mode.
void OwnYtdRow::keepAsCurrent(const QString& empCode, const QString& period, const QString& cycle)
{
    if (newRowWaits(empCode, period, cycle)) {
        state_.found = true;
        state_.mode = waiting_->mode;
    }
    empCode_ = empCode;
    period_ = period;
    cycle_ = cycle;
    seq_ = db_.lastWriteTo(QStringLiteral("YTDEMPL"));
    transaction_ = db_.transactionSerial();
    valid_ = true;
}

// With a tracker passed in, the store shares its state and waiting row with the caller; without
// one it creates its own. Members are initialised in the order of their declaration, so
// ownRowHere_ has to be declared before own_, which is bound to it.
YtdStore::YtdStore(db::Database& db, OwnYtdRow* own)
    : update_(db, QString::fromLatin1(updateSql) + QString::fromLatin1(ytdRunWhere))
    , updateWithExcess_(db, QString::fromLatin1(updateSql) + QString::fromLatin1(excessSql) + QString::fromLatin1(ytdRunWhere))
    , excess_(db, QStringLiteral("SELECT COUNT(*) AS N FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                 "AND EXCESS_EE IS NOT NULL AND EXCESS_EE<>0"))
    , others_(db, QStringLiteral("SELECT * FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE<>:CYCLE "
                                 "ORDER BY CYCLE, RID"))
    , cycleRow_(db, QStringLiteral("SELECT FLAG, DEDUCT_FUND FROM CYCLE WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE ORDER BY RID"))
    , delete_(db, QStringLiteral("DELETE FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE"))
    , db_(db)
    , ownRowHere_(own ? nullptr : std::make_unique<OwnYtdRow>(db))
    , own_(own ? *own : *ownRowHere_)
{
}

// Queries the table on each call and counts all cycles of the period. An excess on the employer's
// side alone does not count.
bool YtdStore::HasExcessEmployeeCpf(const QString& empCode, const QString& period)
{
    excess_.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("PERIOD"), period);
    excess_.open();
    const bool any = excess_.integer(QStringLiteral("N")) > 0;
    excess_.close();
    return any;
}

// The order is fixed: read the state, ensure the row, take a waiting new row, then build the
// binds, because the statement and its columns depend on all three. Returns the actual additional
// wage just as it was passed in.
Money YtdStore::WriteYtdRecord(const QString& empCode, const QString& period, const QString& cycle,
                               const YtdRecordValues& v)
{
    // Decided before the row is touched: on a rerun the run's own row may
    // hold the excess it wrote last time.
    const OwnYtdRow::State& row = own_.state(empCode, period, cycle);
    // The count includes the run's own cycle, so an excess already on its own row also leaves the
    // excess columns out of the update.
    const bool excessElsewhere = row.periodExcessRows > 0;
    own_.ensureRow(empCode, period, cycle);
    // A new row that waited for its values goes in with them and its mode.
    const std::optional<std::optional<int>> newRow = own_.takeNewRow(empCode, period, cycle);

    // Only the four wage columns go to zero in this case; the CPF amounts are written as given.
    // Otherwise CPFOWWAGE carries the factor and ORI_OWWAGE does not: 1000 at a factor of 0.5
    // gives 500 and 1000.
    const bool noCpfWage = v.cpfTotalWage.isZero() || v.levyClassEmployee;
    // One statement: the excess columns go with the row's values unless
    // another cycle of the period carries the excess.
    auto& q = excessElsewhere ? update_ : updateWithExcess_;
    // The names must match the placeholders of the statement used in the end. CPF_PERCENT is
    // stored as a percentage, so a fraction of 0.2 goes in as 20.
    OwnYtdRow::Binds binds;
    binds.reserve(34);
    const auto set = [&](const char* column, db::Value value) { binds.emplace_back(QString::fromLatin1(column), std::move(value)); };
    set("EMPCODE", empCode);
    set("PERIOD", period);
    set("CYCLE", cycle);
    // Bound for a new row only, because the updates have no placeholder for the mode. A row
    // without a mode gets NULL.
    if (newRow)
        set("GRP_C_SHIFT", *newRow ? db::Value(qint64(**newRow)) : db::Value());
    set("EMPLOYEECPF", v.employeeCpf);
    set("EMPLOYERCPF", v.employerCpf);
    set("CPFOWWAGE", noCpfWage ? Money() : common::RoundDec(2, v.cpfOrdinaryWage.mul(v.cpfWageFactor)));
    set("CPFAWWAGE", noCpfWage ? Money() : v.cpfAdditionalWage);
    set("ORI_OWWAGE", noCpfWage ? Money() : v.cpfOrdinaryWage);
    set("ORI_AWWAGE", noCpfWage ? Money() : v.cpfAdditionalWage);
    set("NSPOT", v.owSnapshot);
    set("NSPSHIFT", v.awSnapshot);
    set("ACTUAL_AW_PAID", v.actualAwPaid);
    set("NPLWAGE", v.nplWage);
    set("ADJCPFWAGE", v.adjustedCpfWage);
    set("MSOWAGE", v.msoWage);
    set("UNIONWAGE", v.unionWage);
    set("MSO", v.mso);
    set("MSO_EXCESS", v.msoExcess);
    set("CPF_PERCENT", v.cpfPercentFraction.mul(qint64(100)));
    set("MSOADD", v.msoAdd);
    set("MSOADDWAGE", v.msoAddWage);
    set("AWCPFEMPEE", v.awCpfEmployee);
    set("OWCPFEMPEE", v.owCpfEmployee);
    set("AWCPFEMPER", v.awCpfEmployer);
    set("OWCPFEMPER", v.owCpfEmployer);
    set("GROSSWAGE", v.grossWage.toDouble());
    set("OTWAGE", v.otWage);
    set("NPLDAY", v.nplDays);
    set("ABSENTDAY", v.absentDays);
    set("WORKDAY", v.workDays);
    // The full insert names both excess columns, so a new row binds them as zero when the period
    // already has an excess. An update in that case has no placeholder for them.
    if (!excessElsewhere) {
        set("EXCESS_EE", v.excessEmployeeCpf);
        set("EXCESS_ER", v.excessEmployerCpf);
    } else if (newRow) {
        set("EXCESS_EE", Money());
        set("EXCESS_ER", Money());
    }
    const auto write = [&] {
        // The first assembly's new row waits for the second's values (and
        // the payment mode between), which go into its insert.
        if (newRow) {
            own_.holdNewRow(empCode, period, cycle, binds);
            return;
        }
        if (own_.intoHeldNewRow(empCode, period, cycle, binds))
            return;
        // A followed row's update waits held and tells what it set.
        db::FollowedRowWrites& followed = own_.followed();
        const quint64 lastWrite = followed.active() ? followed.lastWrite() : 0;
        // An update that cannot be held runs at once. Either way an active follower is told the
        // values, with the write mark taken before this update.
        if (!followed.active() || !followed.holdUpdate(q.sql(), binds)) {
            for (const auto& [column, value] : binds)
                q.bind(column, value);
            q.exec();
        }
        if (followed.active())
            followed.updated(heldRowKey(empCode, period, cycle), lastWrite, binds);
    };
    own_.written(empCode, period, cycle, write, [&](OwnYtdRow::State& s) {
        // Amounts read back as bound (four decimals, as Money holds them).
        s.cpf = std::pair(v.employeeCpf, v.employerCpf);
        if (excessElsewhere)
            return; // none of the columns the run keeps track of
        // Tests the employee's side alone, as the EXCESS_EE conditions in the queries do. With no
        // excess row before and 12.50 written now, the count goes 0 + 1 - 0 = 1, and a later write
        // in the transaction leaves the excess columns out.
        const bool excess = !v.excessEmployeeCpf.isZero();
        s.periodExcessRows += int(excess) - int(s.ownExcess);
        s.ownExcess = excess;
    });
    return v.actualAwPaid;
}

// Remembers CYCLE rows, missing ones included, until that table changes. The returned reference
// points into the cache, which the next call may clear or extend, so its values must be copied
// before then.
const YtdStore::CycleRow& YtdStore::cycleRow(const QString& period, const QString& cycle)
{
    // The rows as read: a rollback that wrote no CYCLE row leaves them.
    const quint64 seq = db_.lastChangeOf(QStringLiteral("CYCLE"));
    if (seq != cycleRowsSeq_) {
        cycleRows_.clear();
        cycleRowsSeq_ = seq;
    }
    const QString key = period + QLatin1Char('|') + cycle;
    if (const auto it = cycleRows_.constFind(key); it != cycleRows_.constEnd())
        return *it;
    CycleRow row;
    cycleRow_.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
    cycleRow_.open();
    row.found = !cycleRow_.eof();
    if (row.found) {
        row.flag = cycleRow_.text(QStringLiteral("FLAG"));
        row.deductFund = cycleRow_.text(QStringLiteral("DEDUCT_FUND"));
    }
    cycleRow_.close();
    return *cycleRows_.insert(key, row);
}

// The cycle settings are filled in either case. With otherCycleRows false the sums stay zero and
// YTDEMPL is not read.
OtherCycleTotals YtdStore::LoadOtherCycleTotals(const QString& empCode, const QString& period, const QString& runCode,
                                                bool otherCycleRows)
{
    OtherCycleTotals t;
    // The scope of bonus ends before the next lookup, and its flag has been copied by then.
    if (const CycleRow& bonus = cycleRow(period, QStringLiteral("B")); bonus.found)
        t.bonusCycleFlag = bonus.flag;
    const CycleRow& run = cycleRow(period, runCode);
    t.runCycleRowFound = run.found;
    if (t.runCycleRowFound)
        t.deductFund = run.deductFund;

    if (!otherCycleRows)
        return t;
    const bool bonusApart = t.bonusCycleFlag == QLatin1String("L");
    bindYtdRun(others_, empCode, period, runCode);
    for (others_.open(); !others_.eof(); others_.next()) {
        const auto m = [&](const char* c) { return others_.money(QString::fromLatin1(c)); };
        const Money nspOt = m("NSPOT");
        const Money nspShift = m("NSPSHIFT");
        // The NSP amounts of every counted row, kept apart for the CPF
        // wage rule of a PR approved in the period.
        const auto addNsp = [&] {
            if (!nspOt.isZero())
                t.nspOtB += nspOt;
            if (!nspShift.isZero())
                t.nspShiftB += nspShift;
        };
        // What every counted row adds, the bonus run's included.
        const Money cpfWage = m("CPFOWWAGE") + m("CPFAWWAGE");
        if (!cpfWage.isZero())
            t.cpfWage += cpfWage;
        addNsp();
        t.unionWage += m("UNIONWAGE");
        t.msoWage += m("MSOWAGE");
        t.mso += m("MSO");
        t.msoAdd += m("MSOADD");
        t.msoAddWage += m("MSOADDWAGE");
        const bool bonusRow = others_.text(QStringLiteral("CYCLE")) == QLatin1String("B");
        // With the flag at L, a run E that finds B with an employee CPF of 100 and M with 60 gets
        // 60 as employeeCpf, while cpfWage holds the wages of both. When the run itself is B,
        // every row takes this branch.
        if (bonusApart && (runCode == QLatin1String("B") || bonusRow)) {
            // The bonus run's CPF stays apart from the period's other cycles.
            t.grossWage += m("GROSSWAGE");
            t.nspOt += nspOt;
            t.nspShift += nspShift;
            continue;
        }
        t.nplWage += m("NPLWAGE");
        t.employeeCpf += m("EMPLOYEECPF");
        t.awCpfEmployee += m("AWCPFEMPEE");
        t.owCpfEmployee += m("OWCPFEMPEE");
        t.employerCpf += m("EMPLOYERCPF");
        t.awCpfEmployer += m("AWCPFEMPER");
        t.owCpfEmployer += m("OWCPFEMPER");
        t.owWage += m("ORI_OWWAGE");
        t.awWage += m("ORI_AWWAGE");
        t.cpfOwWage += m("CPFOWWAGE");
        t.cpfAwWage += m("CPFAWWAGE");
        t.msoExcess += m("MSO_EXCESS");
        t.nspOt += nspOt;
        t.nspShift += nspShift;
        t.grossWage += m("GROSSWAGE");
        t.actualAwPaid += m("ACTUAL_AW_PAID");
        // The first cycle that carried an excess holds it for the period.
        if (t.excessEmployee.isZero())
            t.excessEmployee = m("EXCESS_EE");
        // Each side looks for its own first amount that is not zero, in the order of the cycle
        // codes: 0 on B, 15 on E and 20 on M give 15.
        if (t.excessEmployer.isZero())
            t.excessEmployer = m("EXCESS_ER");
    }
    others_.close();
    return t;
}

// Deletes by a statement of its own without adjusting the remembered state, which stops being
// current through the table's write mark.
void YtdStore::DeleteYtdRecord(const QString& empCode, const QString& period, const QString& cycle)
{
    bindYtdRun(delete_, empCode, period, cycle);
    delete_.exec();
}

} // namespace velto::payengine
