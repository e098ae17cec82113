#include "statutory/cpf_ceiling.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "common/values/rounding.h"
#include "statutory/cpf_limits.h"
#include "statutory/fund_classes.h"

#include <optional>
#include <utility>

namespace velto::statutory {

namespace {

Money owaw(const QString& period, const CpfLimitEmployee& e = {})
{
    return GetCpfLimit(period, QStringLiteral("OWAW"), e);
}

} // namespace

QList<YtdCpfRow> LoadYtdCpfRows(db::Database& db, const QString& empCode, const QString& fromPeriod, const QString& toPeriod)
{
    QList<YtdCpfRow> rows;
    db::Query q(db, QStringLiteral("SELECT PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, MSOADD FROM YTDEMPL "
                                   "WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2 ORDER BY PERIOD, CYCLE"));
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P1"), fromPeriod).bind(QStringLiteral("P2"), toPeriod);
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), q.money(QStringLiteral("CPFOWWAGE")),
                     q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("ACTUAL_AW_PAID")),
                     q.money(QStringLiteral("MSOADD"))});
    return rows;
}

namespace {

YtdCpfRow ytdCpfRow(const db::Query& q)
{
    return {q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), q.money(QStringLiteral("CPFOWWAGE")),
            q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("ACTUAL_AW_PAID")), q.money(QStringLiteral("MSOADD"))};
}

const QString cpfMaxTable = QStringLiteral("CPFMAX");
const QString newCpfMaxSql = QStringLiteral("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX, OWWAGE, AWWAGE) VALUES (:E, :Y, :M, :O, :A)");

QString cpfMaxKey(const QString& empCode, const QString& year) { return empCode + QChar(0x1f) + year; }

// found: the RID of the employee's row of the year, null when there is none.
// held: a new row waits inside the transaction for the write of the same
// row that follows (the run's second pass), which goes into its insert.
void writeCpfMax(db::Database& db, const db::Value& found, const QString& empCode, const QString& year, Money cpfMax,
                 Money owWage, std::optional<Money> awWage, bool held = false)
{
    if (found.isNull() && held && db.transactionDepth() > 0) {
        db.holdWrite(db::Database::HeldWrite{cpfMaxTable, cpfMaxKey(empCode, year), newCpfMaxSql,
                                             {{QStringLiteral("E"), empCode}, {QStringLiteral("Y"), year},
                                              {QStringLiteral("M"), cpfMax}, {QStringLiteral("O"), owWage},
                                              {QStringLiteral("A"), awWage.value_or(Money())}}});
        return;
    }
    db::Query w(db);
    if (found.isNull()) {
        w.setSql(newCpfMaxSql);
        w.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("Y"), year);
        w.bind(QStringLiteral("A"), awWage.value_or(Money()));
    } else if (awWage) {
        w.setSql(QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O, AWWAGE = :A WHERE RID = :R"));
        w.bind(QStringLiteral("A"), *awWage).bind(QStringLiteral("R"), found);
    } else {
        w.setSql(QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O WHERE RID = :R"));
        w.bind(QStringLiteral("R"), found);
    }
    w.bind(QStringLiteral("M"), cpfMax).bind(QStringLiteral("O"), owWage);
    w.exec();
}

} // namespace

void StoreCpfMax(db::Database& db, const QString& empCode, const QString& year, Money cpfMax, Money owWage,
                 std::optional<Money> awWage)
{
    const db::Value found = db::Query::scalar(db, QStringLiteral("SELECT RID FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y"),
                                              {{QStringLiteral("E"), empCode}, {QStringLiteral("Y"), year}});
    writeCpfMax(db, found, empCode, year, cpfMax, owWage, awWage);
}

CpfMaxStore::CpfMaxStore(db::Database& db)
    : db_(db)
    , followed_(db, QStringLiteral("CPFMAX"))
    // One row at least, so that the RID of the year's CPFMAX row comes
    // with it for an employee without wages yet (a hire, January's run): a
    // row without a period stands for none.
    , rows_(db, QStringLiteral("SELECT Y.PERIOD, Y.CYCLE, Y.CPFOWWAGE, Y.CPFAWWAGE, Y.ACTUAL_AW_PAID, Y.MSOADD, "
                               "(SELECT RID FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y) AS CPFMAX_RID "
                               "FROM (SELECT 1 AS ONE) X LEFT JOIN YTDEMPL Y ON Y.EMPCODE = :E AND Y.PERIOD >= :P1 "
                               "AND Y.PERIOD <= :P2 ORDER BY Y.PERIOD, Y.CYCLE"))
{
}

QList<YtdCpfRow> CpfMaxStore::loadYtdRows(const QString& empCode, const QString& fromPeriod, const QString& toPeriod,
                                          const QString& year)
{
    QList<YtdCpfRow> rows;
    rows_.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("Y"), year);
    rows_.bind(QStringLiteral("P1"), fromPeriod).bind(QStringLiteral("P2"), toPeriod);
    db::Value rid;
    bool first = true;
    for (rows_.open(); !rows_.eof(); rows_.next()) {
        if (std::exchange(first, false))
            rid = rows_.value(QStringLiteral("CPFMAX_RID"));
        if (!rows_.isNull(QStringLiteral("PERIOD")))
            rows.append(ytdCpfRow(rows_));
    }
    rows_.close();
    ahead_ = !first && db_.transactionDepth() > 0;
    if (ahead_) {
        aheadEmpCode_ = empCode;
        aheadYear_ = year;
        aheadRid_ = rid;
        aheadSeq_ = db_.lastWriteTo(QStringLiteral("CPFMAX"));
        aheadTransaction_ = db_.transactionSerial();
    }
    return rows;
}

void CpfMaxStore::tookYtdRows(const QString& empCode, const QString& year, const db::Value& cpfMaxRid)
{
    ahead_ = db_.transactionDepth() > 0;
    if (!ahead_)
        return;
    aheadEmpCode_ = empCode;
    aheadYear_ = year;
    aheadRid_ = cpfMaxRid;
    aheadSeq_ = db_.lastWriteTo(QStringLiteral("CPFMAX"));
    aheadTransaction_ = db_.transactionSerial();
}

void CpfMaxStore::store(const QString& empCode, const QString& year, Money cpfMax, Money owWage, std::optional<Money> awWage)
{
    const bool rowKnown = known_ && empCode_ == empCode && year_ == year && seq_ == db_.lastWriteTo(QStringLiteral("CPFMAX"))
        && db_.transactionDepth() > 0 && transaction_ == db_.transactionSerial();
    const bool readAhead = !rowKnown && ahead_ && aheadEmpCode_ == empCode && aheadYear_ == year
        && aheadSeq_ == db_.lastWriteTo(QStringLiteral("CPFMAX")) && db_.transactionDepth() > 0
        && aheadTransaction_ == db_.transactionSerial();
    ahead_ = false;
    std::optional<db::Database::HeldWrite> heldRow = rowKnown ? db_.takeHeldWrite(cpfMaxTable, cpfMaxKey(empCode, year))
                                                                : std::nullopt;
    if (heldRow && heldRow->sql != newCpfMaxSql) {
        db_.holdWrite(std::move(*heldRow));
        heldRow.reset();
    }
    const quint64 lastWrite = followed_.active() ? followed_.lastWrite() : 0;
    // Only an update of the row that was there tells the followed rows.
    bool inPlace = false;
    // An update of the row while the employee's rows are followed waits
    // held (the statements as writeCpfMax's and the one below).
    const auto heldUpdate = [&](const QString& where, std::vector<std::pair<QString, db::Value>> key) {
        if (!followed_.active())
            return false;
        std::vector<std::pair<QString, db::Value>> binds{{QStringLiteral("M"), cpfMax}, {QStringLiteral("O"), owWage}};
        if (awWage)
            binds.emplace_back(QStringLiteral("A"), *awWage);
        binds.insert(binds.end(), key.begin(), key.end());
        const QString set = awWage ? QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O, AWWAGE = :A")
                                   : QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O");
        return followed_.holdUpdate(set + where, std::move(binds));
    };
    if (readAhead) {
        inPlace = !aheadRid_.isNull();
        if (!inPlace || !heldUpdate(QStringLiteral(" WHERE RID = :R"), {{QStringLiteral("R"), aheadRid_}}))
            writeCpfMax(db_, aheadRid_, empCode, year, cpfMax, owWage, awWage, true);
    } else if (!rowKnown) {
        StoreCpfMax(db_, empCode, year, cpfMax, owWage, awWage);
    } else if (heldRow) {
        // The row's insert still waits: it takes the new figures (the
        // additional wage only when given, as the update would).
        for (auto& [name, value] : heldRow->binds)
            if (name == QLatin1String("M"))
                value = cpfMax;
            else if (name == QLatin1String("O"))
                value = owWage;
            else if (name == QLatin1String("A") && awWage)
                value = *awWage;
        db_.holdWrite(std::move(*heldRow));
    } else if (heldUpdate(QStringLiteral(" WHERE EMPCODE = :E AND [YEAR] = :Y"),
                          {{QStringLiteral("E"), empCode}, {QStringLiteral("Y"), year}})) {
        inPlace = true;
    } else {
        db::Query w(db_);
        if (awWage) {
            w.setSql(QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O, AWWAGE = :A WHERE EMPCODE = :E AND [YEAR] = :Y"));
            w.bind(QStringLiteral("A"), *awWage);
        } else {
            w.setSql(QStringLiteral("UPDATE CPFMAX SET CPFMAX = :M, OWWAGE = :O WHERE EMPCODE = :E AND [YEAR] = :Y"));
        }
        w.bind(QStringLiteral("M"), cpfMax).bind(QStringLiteral("O"), owWage);
        w.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("Y"), year);
        w.exec();
        inPlace = true;
    }
    if (followed_.active()) {
        if (inPlace) {
            db::FollowedRowWrites::Columns columns{{QStringLiteral("YEAR"), year}, {QStringLiteral("CPFMAX"), cpfMax},
                                                  {QStringLiteral("OWWAGE"), owWage}};
            if (awWage)
                columns.emplace_back(QStringLiteral("AWWAGE"), *awWage);
            followed_.updated(empCode, lastWrite, columns);
        } else {
            followed_.stop();
        }
    }
    // The row is there now; known while this write is the connection's last.
    known_ = db_.lastWriteTo(QStringLiteral("CPFMAX")) == db_.writeSequence() && db_.transactionDepth() > 0;
    empCode_ = empCode;
    year_ = year;
    seq_ = db_.writeSequence();
    transaction_ = db_.transactionSerial();
}

int MonthsEmployedInYear(int year, const QDate& hired, const QDate& termination)
{
    const int first = hired.isValid() && hired.year() == year ? hired.month() : 1;
    const int last = termination.isValid() && termination.year() == year ? termination.month() : 12;
    return last >= first ? last - first + 1 : 1;
}

AwCeilingResult ComputeAwCeilingActual(const AwCeilingInput& in)
{
    AwCeilingResult r;
    const QString y = in.period.left(4);
    const bool december = in.period.mid(4, 2) == QLatin1String("12");
    const QString firstOfYear = y + QStringLiteral("01");

    for (const YtdCpfRow& row : in.rows)
        if (row.period >= firstOfYear && row.period < in.period) r.ytdCpfAw += row.actualAwPaid;

    // Ordinary wages by period, each period capped at its own ceiling; in
    // December or when leaving, this year's months; otherwise last year's
    // whole year stands in for the year still to come.
    const bool yearEnd = december || in.terminatedByRunEnd;
    QString p1, p2;
    if (yearEnd) {
        r.annualAwCheckDone = 'F';
        p1 = firstOfYear;
        p2 = in.period;
    } else {
        r.annualAwCheckDone = 'Y';
        const QString z = QString::number(y.toInt() - 1);
        p1 = z + QStringLiteral("01");
        p2 = z + QStringLiteral("12");
    }
    Money group;
    QString groupPeriod;
    bool started = false;
    for (const YtdCpfRow& row : in.rows) {
        if (row.period < p1) continue;
        if (!started) {
            groupPeriod = row.period;
            started = true;
        }
        if (row.period == in.period) {
            if (row.cycle != in.runCode) r.actualAwPaidTotal += row.actualAwPaid;
            continue;
        }
        if (row.period > p2) break;
        if (row.period == groupPeriod) {
            group += row.ordinaryWage;
        } else {
            r.ytdOwCapped += CapOrdinaryWage(groupPeriod, group);
            group = row.ordinaryWage;
            groupPeriod = row.period;
        }
        r.ytdAwPaid += row.additionalWage;
    }
    // The last group takes the ceiling of the range's end.
    r.ytdOwCapped += CapOrdinaryWage(p2, group);

    const Money v = owaw(in.period);
    const Money monthOw = in.ordinaryWage + in.otherCyclesOw;
    const bool hiredThisYear = in.hiredDate.isValid() && in.hiredDate.year() == y.toInt();
    r.owWage = r.ytdOwCapped;
    if (yearEnd) {
        r.cpfMax = v - (CapOrdinaryWage(in.period, monthOw) + r.ytdOwCapped);
    } else if (hiredThisYear || r.ytdOwCapped.isZero()) {
        // Last year says nothing of this year's wages: the year's OW is
        // estimated, and December settles it against what was paid.
        r.owWage = CapOrdinaryWage(in.period, monthOw).mul(qint64(MonthsEmployedInYear(y.toInt(), in.hiredDate, in.terminationDate)));
        r.cpfMax = v - r.owWage;
    } else {
        r.cpfMax = v - r.ytdOwCapped;
    }
    r.awWage = r.ytdAwPaid;
    r.annualAwCheck = true;
    r.awCeilingForRun = r.cpfMax - r.ytdCpfAw;
    if (r.awCeilingForRun < Money()) r.awCeilingForRun = Money();
    return r;
}

AwCeilingResult ComputeAwCeilingProjected(const AwCeilingProjectedInput& in)
{
    AwCeilingResult r;
    r.annualAwCheck = false;
    const QString y = in.period.left(4);
    const int month = in.period.mid(4, 2).toInt();
    const bool december = month == 12;
    const QDate t = in.terminationDate;
    const bool terminatedByRunEnd = t.isValid() && t <= in.runEndDate;
    const Money a = in.recurringOwAllowances;
    Money m = CapOrdinaryWage(in.period, in.monthSalary + a);

    // The period's own cycles: what the others charged, and whether the
    // end-of-month run is still to come.
    r.bonusYearEndFlag = true;
    bool endOfMonthRowExists = false;
    for (const YtdCpfRow& row : in.rows) {
        if (row.period != in.period) continue;
        if (row.cycle == QLatin1String("E")) {
            r.bonusYearEndFlag = false;
            endOfMonthRowExists = true;
        }
        if (row.cycle != in.runCode) r.actualAwPaidTotal += row.actualAwPaid;
    }
    if (in.runCode == QLatin1String("E")) r.bonusYearEndFlag = false;

    // The months before the period, each capped at its own ceiling.
    QString current;
    Money ow, aw, charged;
    bool any = false;
    auto flush = [&] {
        if (!any) return;
        r.ytdOwCapped += CapOrdinaryWage(current, ow);
        if (ow + aw != Money() && aw.isZero() && charged > Money())
            r.log << QStringLiteral("CPF Additional Earned Wages must not greater than CPF Additional Wages!\n\r")
                         + QStringLiteral("Employee# %1 Period : %2 Cycle : %3 CPF Additional Wages :%4  Earned Cpf Wages : %5")
                               .arg(in.empCode, in.period, in.runCode, QString::number(aw.toDouble(), 'f', 6),
                                    QString::number(charged.toDouble(), 'f', 6));
    };
    for (const YtdCpfRow& row : in.rows) {
        if (row.period < y + QStringLiteral("01") || row.period >= in.period) continue;
        if (!any || row.period != current) {
            flush();
            current = row.period;
            ow = aw = charged = Money();
            any = true;
        }
        ow += row.ordinaryWage;
        aw += row.additionalWage;
        charged += row.actualAwPaid;
        r.ytdAwPaid += row.additionalWage;
        r.ytdCpfAw += row.actualAwPaid;
        r.awEarnedUncharged += row.additionalWage - row.actualAwPaid;
        r.ytdMsoAdd += row.msoAdd;
    }
    flush();

    const Money b = r.bonusYearEndFlag ? m : Money();
    if (t.isValid() && t < in.runStartDate) m = Money();
    if (endOfMonthRowExists && december) m = Money();

    r.ytdCpfAw += in.otherEmploymentActualAwPaid;
    r.ytdOwCapped += in.otherEmploymentOw;
    r.ytdAwPaid += in.otherEmploymentAw;

    const Money monthOw = in.ordinaryWage + in.otherCyclesOw;
    const bool leaving = IsOneOf(in.terminationCode, {"F", "M", "T", "NT"});
    if (!terminatedByRunEnd && !leaving)
        r.adjustedCpfWage = common::RoundDec(2, (CapOrdinaryWage(in.period, m + monthOw) + r.ytdOwCapped).mul(qint64(12)).div(qint64(month)))
                            - r.ytdOwCapped;

    r.annualAwCheck = true;
    const Money s = CapOrdinaryWage(in.period, b + monthOw);
    Money owYear;
    if (december || terminatedByRunEnd) {
        owYear = (t.isValid() && t < in.runStartDate ? CapOrdinaryWage(in.period, monthOw) : s) + r.ytdOwCapped;
    } else if (y == QLatin1String("2023")) {
        owYear = s + r.ytdOwCapped + ProjectCappedOw2023(month, in.monthSalary, a);
    } else {
        owYear = s + r.ytdOwCapped + CapOrdinaryWage(in.period, m).mul(qint64(12 - month));
    }
    r.cpfMax = owaw(in.period) - owYear;
    r.owWage = owYear;
    if ((m + monthOw).isZero()) {
        r.owWage = common::RoundDec(2, (CapOrdinaryWage(in.period, m) + r.ytdOwCapped).mul(qint64(12)).div(qint64(month)));
        r.awWageWritten = false;
    } else {
        r.awWage = r.ytdAwPaid + in.additionalWage + in.otherCyclesAw;
    }
    r.awCeilingForRun = r.cpfMax - r.ytdCpfAw;
    if (r.awCeilingForRun < Money()) r.awCeilingForRun = Money();
    return r;
}

namespace {

// The year's cap of a wage before 2004: a share of the OW above the yearly
// OW ceiling, otherwise what the yearly ceiling of OW and AW leaves.
Money pre2004Cap(const QString& period, Money ow)
{
    if (ow > GetCpfLimit(period, QStringLiteral("OW")))
        return ow.mul(GetCpfLimit(period, QStringLiteral("PERCENT")).toDouble()).div(qint64(100));
    return owaw(period) - ow;
}

bool terminatedInWindow(const AwCeilingPre2004Input& in)
{
    return in.terminationDate.isValid() && in.runStartDate <= in.terminationDate && in.terminationDate <= in.runEndDate;
}

} // namespace

AwCeilingPre2004Result ComputeAwCeilingPre2004(const AwCeilingPre2004Input& in)
{
    AwCeilingPre2004Result r;
    const QString firstOfYear = in.period.left(4) + QStringLiteral("01");
    for (const YtdCpfRow& row : in.rows) {
        if (row.period < firstOfYear || row.period >= in.period) continue;
        r.ytdOwCapped += row.ordinaryWage;
        r.ytdAwPaid += row.additionalWage;
        r.ytdCpfAw += row.actualAwPaid;
    }
    const Money monthAw = in.additionalWage + in.otherCyclesAw;
    if (in.previousYearCpfMax) {
        if (*in.previousYearCpfMax <= Money()) return r;
        r.annualAwCheck = true;
        const Money p = *in.previousYearCpfMax;
        if (in.period.mid(4, 2) == QLatin1String("01")) r.awCeilingForRun = p < monthAw ? p : monthAw;
        else r.awCeilingForRun = p - r.ytdAwPaid;
    }
    Money x;
    const Money owYear = r.ytdOwCapped + in.ordinaryWage + in.otherCyclesOw;
    if (owaw(in.period) < owYear + r.ytdAwPaid + monthAw) {
        r.stored = true;
        r.owWage = owYear;
        r.awWage = r.ytdAwPaid + monthAw;
        r.cpfMax = pre2004Cap(in.period, owYear);
        x = r.cpfMax;
    }
    if (in.period.mid(4, 2) == QLatin1String("12") || terminatedInWindow(in)) {
        r.awCeilingForRun = x - r.ytdCpfAw;
        r.annualAwCheck = !x.isZero();
    }
    return r;
}

AwCeilingPre2004Result ComputeAwCeilingProjectedPre2004(const AwCeilingPre2004Input& in)
{
    AwCeilingPre2004Result r;
    const QString firstOfYear = in.period.left(4) + QStringLiteral("01");
    for (const YtdCpfRow& row : in.rows) {
        if (row.period < firstOfYear || row.period > in.period) continue;
        if (row.period == in.period) {
            if (row.cycle != in.runCode) r.actualAwPaidTotal += row.actualAwPaid;
            continue;
        }
        r.ytdOwCapped += row.ordinaryWage;
        r.ytdAwPaid += row.additionalWage;
        r.ytdCpfAw += row.actualAwPaid;
    }
    const int month = in.period.mid(4, 2).toInt();
    if (!terminatedInWindow(in) && !IsOneOf(in.terminationCode, {"F", "M", "T", "NT"})) {
        const Money rest = in.monthSalary.mul(qint64(12 - month));
        r.ytdOwCapped += rest + in.recurringOwAllowances;
        r.adjustedCpfWage = rest + in.recurringOwAllowances;
    }
    const Money d = in.currentYearBasic.value_or(Money());
    const Money monthAw = in.additionalWage + in.otherCyclesAw;
    const Money owYear = r.ytdOwCapped + in.ordinaryWage + in.otherCyclesOw;
    if (owaw(in.period) < d + owYear + r.ytdAwPaid + monthAw) {
        r.annualAwCheck = true;
        r.stored = true;
        r.owWage = owYear;
        r.awWage = r.ytdAwPaid + monthAw;
        r.cpfMax = pre2004Cap(in.period, owYear + d);
        r.awCeilingForRun = r.cpfMax - r.ytdCpfAw;
    }
    return r;
}

YtdCeilingResult ComputeYtdCpfCeiling(const YtdCeilingInput& in)
{
    YtdCeilingResult r;
    const int month = in.period.mid(4, 2).toInt();
    const Money monthly = CapOrdinaryWage(in.period, in.monthlySalary + in.recurringOwAllowances);

    // One sum per period: every cycle's wages count towards the month.
    QString current;
    Money ow;
    auto flush = [&] {
        if (current.isEmpty()) return;
        r.ytdOrdinaryWage += CapOrdinaryWage(current, ow);
    };
    for (const YtdCpfRow& row : in.rows) {
        if (row.period != current) {
            flush();
            current = row.period;
            ow = Money();
        }
        ow += row.ordinaryWage;
        r.ytdOrdinaryWageUncapped += row.ordinaryWage;
        r.ytdAdditionalWage += row.additionalWage;
        r.ytdActualAwPaid += row.actualAwPaid;
    }
    flush();
    for (const YtdCpfRow& row : in.otherEmployments) {
        const Money capped = CapOrdinaryWage(row.period, row.ordinaryWage);
        r.ytdOrdinaryWage += capped;
        r.ytdOrdinaryWageUncapped += capped;
        r.ytdAdditionalWage += row.additionalWage;
        r.ytdActualAwPaid += row.actualAwPaid;
    }

    Money owYear = r.ytdOrdinaryWage;
    if (!in.noProjection && month < 12) {
        if (in.period.left(4) == QLatin1String("2023"))
            owYear += ProjectCappedOw2023(month, in.monthlySalary, in.recurringOwAllowances);
        else
            owYear += monthly.mul(qint64(12 - month));
    }
    r.projectedOrdinaryWage = owYear;
    r.cpfMax = owaw(in.period, {in.terminationDate, in.lastPaymentDate}) - owYear;
    r.cpfMaxBalance = r.cpfMax - r.ytdActualAwPaid;
    return r;
}

Money SumRecurringOwAllowances(const QList<RecurringAllowance>& rows, const QString& period)
{
    const int year = period.left(4).toInt(), month = period.mid(4, 2).toInt();
    Money total;
    for (const RecurringAllowance& a : rows) {
        if (!a.ordinaryFund) continue;
        Money amount;
        if (a.endDate.isValid() && a.endDate.toString(QStringLiteral("yyyyMM")) < period)
            amount = Money();
        else if (a.startDate.isValid() || (a.startMonth == 0 && a.endMonth == 0))
            amount = a.amount;
        else if (a.endYear * 12 + a.endMonth >= year * 12 + month)
            amount = a.amount;
        if (amount > Money()) total += amount;
    }
    return total;
}

YtdCeilingResult ComputeYtdCpfCeilingFor(db::Database& db, const QString& empCode, const QString& period, bool overAccount)
{
    const QString year = period.left(4);
    db::Query emp(db, QStringLiteral("SELECT PAY_GROUP, FUND_AC_NO, TERMINATION_DATE, LAST_PAYMENT_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
    emp.bind(QStringLiteral("E"), empCode);
    emp.open();
    if (emp.eof()) throw Error(QStringLiteral("Employee# ") + empCode + QStringLiteral(" not found"));
    const QString payGroup = emp.text(QStringLiteral("PAY_GROUP"));
    const QString account = emp.text(QStringLiteral("FUND_AC_NO"));
    YtdCeilingInput in;
    in.period = period;
    in.terminationDate = emp.date(QStringLiteral("TERMINATION_DATE"));
    in.lastPaymentDate = emp.date(QStringLiteral("LAST_PAYMENT_DATE"));
    emp.close();

    db::Query window(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P ORDER BY RID"));
    window.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("P"), period);
    window.open();
    if (window.eof()) throw Error(QStringLiteral("Invalid PayGroup found!") + payGroup);
    const QDate periodEnd = window.date(QStringLiteral("END_DATE"));
    window.close();

    db::Query career(db, QStringLiteral("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE <= :D "
                                        "ORDER BY EMP_CODE, PAY_EFFECTIVE_DATE DESC, ID"));
    career.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("D"), periodEnd);
    career.open();
    if (!career.eof()) in.monthlySalary = career.money(QStringLiteral("NEW_SALARY"));
    career.close();

    QList<RecurringAllowance> allowances;
    db::Query alw(db, QStringLiteral("SELECT W.AMT, W.STARTDATE, W.ENDDATE, W.START_MTH, W.END_MTH, W.END_YEAR, A.IS_FUND "
                                     "FROM EMP_ALW W, ALLOWNCE A WHERE W.EMP_NO = :E AND A.[YEAR] = :Y AND A.ALLOW_CODE = W.ALLOW_CODE "
                                     "ORDER BY W.ALLOW_CODE, W.ID"));
    alw.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("Y"), year);
    for (alw.open(); !alw.eof(); alw.next()) {
        RecurringAllowance a;
        a.ordinaryFund = alw.text(QStringLiteral("IS_FUND")) == QLatin1String("O");
        a.amount = alw.money(QStringLiteral("AMT"));
        a.startDate = alw.date(QStringLiteral("STARTDATE"));
        a.endDate = alw.date(QStringLiteral("ENDDATE"));
        a.startMonth = int(alw.value(QStringLiteral("START_MTH")).asInt());
        a.endMonth = int(alw.value(QStringLiteral("END_MTH")).asInt());
        a.endYear = int(alw.value(QStringLiteral("END_YEAR")).asInt());
        allowances << a;
    }
    alw.close();
    in.recurringOwAllowances = SumRecurringOwAllowances(allowances, period);
    in.rows = LoadYtdCpfRows(db, empCode, year + QStringLiteral("01"), period);
    in.noProjection = period.mid(4, 2) == QLatin1String("12") || (in.terminationDate.isValid() && in.terminationDate <= periodEnd);

    if (overAccount) {
        db::Query q(db, QStringLiteral("SELECT EMPCODE, PERIOD, TERMINATION_DATE, SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) AS CPFAWWAGE, "
                                       "SUM(ACTUAL_AW_PAID) AS ACTUAL_AW_PAID FROM EMPLOYEE, YTDEMPL WHERE EMPCODE = EMP_NO AND FUND_AC_NO = :A "
                                       "AND PERIOD >= :P1 AND PERIOD <= :P2 AND EMPCODE <> :E GROUP BY TERMINATION_DATE, EMPCODE, PERIOD ORDER BY PERIOD"));
        q.bind(QStringLiteral("A"), account).bind(QStringLiteral("E"), empCode);
        q.bind(QStringLiteral("P1"), year + QStringLiteral("01")).bind(QStringLiteral("P2"), period);
        for (q.open(); !q.eof(); q.next()) {
            if (in.terminationDate.isValid()) {
                const QDate t = q.date(QStringLiteral("TERMINATION_DATE"));
                if (!t.isValid() || t > in.terminationDate) continue;
            }
            in.otherEmployments.append({q.text(QStringLiteral("PERIOD")), QString(), q.money(QStringLiteral("CPFOWWAGE")),
                                        q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("ACTUAL_AW_PAID")), Money()});
        }
        q.close();
    }
    const YtdCeilingResult r = ComputeYtdCpfCeiling(in);
    StoreCpfMax(db, empCode, year, r.cpfMax, r.projectedOrdinaryWage, r.ytdAdditionalWage);
    return r;
}

} // namespace velto::statutory
