#include "leave/leave_entitlement_rows.h"
#include "common/customer_variants.h"

#include "common/sql/employee_sql.h"
#include "leave/leave_entitlement_engine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::leave {

// ---- the rows of a block of employees -------------------------------------------------

namespace {

// The block's employees as bound places of one statement: always as many
// places as a block holds (the last number repeated), so that every block
// runs the same prepared statement.
QString blockPlaces(const QString& prefix, int count)
{
    QStringList places;
    for (int i = 0; i < count; ++i)
        places << QLatin1Char(':') + prefix + QString::number(i);
    return places.join(QLatin1String(", "));
}

void bindBlock(db::Query& q, const QString& prefix, const QStringList& values, int count)
{
    for (int i = 0; i < count; ++i)
        q.bind(prefix + QString::number(i), values.isEmpty() ? QString() : values.at(std::min<int>(i, values.size() - 1)));
}

constexpr int kBlockYears = 3;

EntitlementRow entitlementRowOf(const db::Query& q, const QString& empNo, const QString& leaveYear,
                                const QString& leaveCode)
{
    EntitlementRow row = NewEntitlementRow(empNo, leaveYear, leaveCode);
    row.rid = q.integer(QStringLiteral("RID"));
    row.full = q.money(QStringLiteral("FULL"));
    row.bf = q.money(QStringLiteral("BF"));
    row.current = q.money(QStringLiteral("CURRENT"));
    row.aentitle = q.money(QStringLiteral("AENTITLE"));
    row.avail = q.money(QStringLiteral("AVAIL"));
    row.npl = q.money(QStringLiteral("NPL"));
    row.forfeit = q.money(QStringLiteral("FORFEIT"));
    return row;
}

} // namespace

QString EntitlementBlockRows::key(const QString& a, const QString& b, const QString& c, const QString& d)
{
    QString k;
    k.reserve(a.size() + b.size() + c.size() + d.size() + 3);
    k += a;
    k += QChar(0x1f);
    k += b;
    k += QChar(0x1f);
    k += c;
    k += QChar(0x1f);
    k += d;
    return k;
}

void EntitlementBlockRows::clear()
{
    *this = EntitlementBlockRows();
}

void EntitlementBlockRows::read(db::Database& db, const QStringList& empNos, const QStringList& leaveYears,
                                bool originalHireDate)
{
    clear();
    if (empNos.isEmpty())
        return;
    const int n = kEntitlementBlockSize;
    if (empNos.size() > n)
        throw Error(QStringLiteral("A block of leave entitlement holds at most %1 employees").arg(n));
    QStringList years = leaveYears.mid(0, kBlockYears);
    const QString emps = blockPlaces(QStringLiteral("E"), n);
    const QString yearPlaces = blockPlaces(QStringLiteral("Y"), kBlockYears);
    for (const QString& e : empNos)
        employees_.insert(e);
    for (const QString& y : years)
        years_.insert(y);

    // The rows of a key come in RID order: the first is the one a read of
    // the key alone finds.
    entAsOf_ = db.lastChangeOf(QStringLiteral("EMPENT"));
    {
        db::Query q(db, QStringLiteral("SELECT EMPCODE, FIN_PERIOD, LEAVE_CODE, RID, [FULL], BF, [CURRENT], AENTITLE, "
                                       "AVAIL, NPL, FORFEIT FROM EMPENT WHERE EMPCODE IN (%1) AND FIN_PERIOD IN (%2) "
                                       "ORDER BY RID")
                            .arg(emps, yearPlaces));
        bindBlock(q, QStringLiteral("E"), empNos, n);
        bindBlock(q, QStringLiteral("Y"), years, kBlockYears);
        for (q.open(); !q.eof(); q.next()) {
            const QString e = q.text(QStringLiteral("EMPCODE")), y = q.text(QStringLiteral("FIN_PERIOD")),
                          c = q.text(QStringLiteral("LEAVE_CODE"));
            const QString k = key(e, y, c);
            if (!entRows_.contains(k))
                entRows_.insert(k, entitlementRowOf(q, e, y, c));
        }
    }
    ledgerAsOf_ = db.lastChangeOf(QStringLiteral("EMP_LVTX"));
    {
        db::Query q(db, QStringLiteral("SELECT FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], RID, TXTAKE FROM "
                                       "EMP_LVTX WHERE EMPCODE IN (%1) AND FIN_PERIOD IN (%2) ORDER BY RID")
                            .arg(emps, yearPlaces));
        bindBlock(q, QStringLiteral("E"), empNos, n);
        bindBlock(q, QStringLiteral("Y"), years, kBlockYears);
        for (q.open(); !q.eof(); q.next()) {
            // The ledger reads the months whose YEAR is their FIN_PERIOD.
            const QString finPeriod = q.text(QStringLiteral("FIN_PERIOD"));
            if (q.isNull(QStringLiteral("YEAR")) || q.text(QStringLiteral("YEAR")) != finPeriod)
                continue;
            LedgerStoredMonths& months =
                ledger_[key(finPeriod, q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("LEAVE_CODE")))];
            // The month's text as a read of the month alone matched it: "01".."12".
            const QString monthText = q.text(QStringLiteral("MONTH"));
            const bool ok = monthText.size() == 2 && monthText.at(0).isDigit() && monthText.at(1).isDigit();
            const int m = ok ? monthText.toInt() : 0;
            if (m < 1 || m > 12 || months[size_t(m)])
                continue;
            months[size_t(m)] = LedgerStoredMonth{q.integer(QStringLiteral("RID")), q.money(QStringLiteral("TXTAKE"))};
        }
    }
    lieuAsOf_ = db.lastChangeOf(QStringLiteral("EMPLIEU"));
    {
        db::Query q(db, QStringLiteral("SELECT EMP_NO, LEAVE_CODE, RID, LEAVE_DATE, LVDAY, LVHOUR FROM EMPLIEU WHERE "
                                       "EMP_NO IN (%1) AND APPROVAL IN ('Y', 'A') AND LEAVE_DATE IS NOT NULL "
                                       "ORDER BY LEAVE_DATE, RID")
                            .arg(emps));
        bindBlock(q, QStringLiteral("E"), empNos, n);
        for (q.open(); !q.eof(); q.next())
            lieu_[key(q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("LEAVE_CODE")), QString())].push_back(
                BlockLieuRow{q.integer(QStringLiteral("RID")), q.date(QStringLiteral("LEAVE_DATE")),
                             q.value(QStringLiteral("LVDAY")), q.value(QStringLiteral("LVHOUR"))});
    }
    employeeAsOf_ = db.lastChangeOf(QStringLiteral("EMPLOYEE"));
    {
        db::Query q(db, QStringLiteral("SELECT ") + EntitlementEmployeeColumns()
                            + QStringLiteral(" FROM EMPLOYEE WHERE EMP_NO IN (%1)").arg(emps));
        bindBlock(q, QStringLiteral("E"), empNos, n);
        for (q.open(); !q.eof(); q.next()) {
            // The read of one employee takes the first row of the number.
            const QString e = q.text(QStringLiteral("EMP_NO"));
            if (!employeeRows_.contains(e))
                employeeRows_.insert(e, EntitlementEmployeeOf(q, originalHireDate));
        }
    }
    active_ = true;
}

std::optional<std::optional<EntitlementRow>> EntitlementBlockRows::takeEntitlementRow(db::Database& db,
                                                                                      const QString& empNo,
                                                                                      const QString& leaveYear,
                                                                                      const QString& leaveCode)
{
    if (!active_ || entAsOf_ != db.lastChangeOf(QStringLiteral("EMPENT")) || !employees_.contains(empNo)
        || !years_.contains(leaveYear))
        return std::nullopt;
    const QString k = key(empNo, leaveYear, leaveCode);
    if (entTaken_.contains(k))
        return std::nullopt;
    // Given once: the engine may write the row after reading it.
    entTaken_.insert(k);
    const auto it = entRows_.constFind(k);
    return it == entRows_.constEnd() ? std::optional<EntitlementRow>() : std::optional<EntitlementRow>(*it);
}

void EntitlementBlockRows::noteEntitlementWrite(db::Database& db, const QString& empNo, const QString& leaveYear,
                                                const QString& leaveCode, quint64 changedBefore)
{
    if (!active_)
        return;
    entTaken_.insert(key(empNo, leaveYear, leaveCode));
    // Only while every change of the table since the read is one the block
    // was told of.
    if (entAsOf_ == changedBefore)
        entAsOf_ = db.lastChangeOf(QStringLiteral("EMPENT"));
}

bool EntitlementBlockRows::takeLedgerMonths(db::Database& db, const QString& finPeriod, const QString& empNo,
                                            const QString& leaveCode, const QString& year, LedgerStoredMonths& out)
{
    if (!active_ || ledgerAsOf_ != db.lastChangeOf(QStringLiteral("EMP_LVTX")) || !employees_.contains(empNo)
        || !years_.contains(finPeriod) || year != finPeriod)
        return false;
    const QString k = key(finPeriod, empNo, leaveCode);
    if (ledgerTaken_.contains(k))
        return false;
    ledgerTaken_.insert(k);
    out = ledger_.value(k);
    return true;
}

void EntitlementBlockRows::noteLedgerWrite(db::Database& db, const QString& finPeriod, const QString& empNo,
                                           const QString& leaveCode, quint64 changedBefore)
{
    if (!active_)
        return;
    ledgerTaken_.insert(key(finPeriod, empNo, leaveCode));
    if (ledgerAsOf_ == changedBefore)
        ledgerAsOf_ = db.lastChangeOf(QStringLiteral("EMP_LVTX"));
}

const std::vector<BlockLieuRow>* EntitlementBlockRows::lieuRows(db::Database& db, const QString& empNo,
                                                                const QString& leaveCode) const
{
    if (!active_ || lieuAsOf_ != db.lastChangeOf(QStringLiteral("EMPLIEU")) || !employees_.contains(empNo))
        return nullptr;
    static const std::vector<BlockLieuRow> none;
    const auto it = lieu_.constFind(key(empNo, leaveCode, QString()));
    return it == lieu_.constEnd() ? &none : &*it;
}

const EntitlementEmployee* EntitlementBlockRows::employee(db::Database& db, const QString& empNo) const
{
    if (!active_ || employeeAsOf_ != db.lastChangeOf(QStringLiteral("EMPLOYEE")) || !employees_.contains(empNo))
        return nullptr;
    const auto it = employeeRows_.constFind(empNo);
    return it == employeeRows_.constEnd() ? nullptr : &*it;
}

// ---- rows by key ----------------------------------------------------------------------

std::optional<EntitlementRow> ReadEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear,
                                                 const QString& leaveCode, EntitlementBlockRows* block)
{
    if (block) {
        if (auto held = block->takeEntitlementRow(db, empNo, leaveYear, leaveCode))
            return *held;
    }
    db::Query q(db, QStringLiteral("SELECT RID, [FULL], BF, [CURRENT], AENTITLE, AVAIL, NPL, FORFEIT FROM EMPENT "
                                   "WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), leaveYear).bind(QStringLiteral("C"), leaveCode);
    q.open();
    if (q.eof())
        return std::nullopt;
    return entitlementRowOf(q, empNo, leaveYear, leaveCode);
}

EntitlementRow NewEntitlementRow(const QString& empNo, const QString& leaveYear, const QString& leaveCode)
{
    EntitlementRow row;
    row.empCode = empNo;
    row.finPeriod = leaveYear;
    row.leaveCode = leaveCode;
    return row;
}

void StoreEntitlementRow(db::Database& db, EntitlementRow& row, EntitlementBlockRows* block)
{
    const QString table = QStringLiteral("EMPENT");
    const quint64 changedBefore = db.lastChangeOf(table);
    struct Tell {
        db::Database& db;
        EntitlementBlockRows* block;
        const EntitlementRow& row;
        quint64 before;
        ~Tell()
        {
            if (block)
                block->noteEntitlementWrite(db, row.empCode, row.finPeriod, row.leaveCode, before);
        }
    } tell{db, block, row, changedBefore};
    // A row this transaction inserted and nothing wrote since stands: its
    // update is queued with the connection's next exchange instead of
    // waiting for its row count (on PostgreSQL a round trip).
    const bool ownRowStands = row.insertedRid && db.transactionDepth() > 0
                              && row.insertedIn == db.transactionSerial() && row.writtenAsOf == db.lastWriteTo(table);
    if (!ownRowStands) {
        // Another write to the table came since the insert (the child-care
        // months store FULL by key): the row is updated by the RID its
        // insert gave, not inserted a second time.
        if (row.insertedRid && row.rid == 0)
            row.rid = row.insertedRid->value();
        row.insertedRid.reset();
    } else if (row.rid == 0)
        row.rid = row.insertedRid->value();
    const QString updateSql = QStringLiteral("UPDATE EMPENT SET [FULL] = :F, BF = :B, [CURRENT] = :CU, AENTITLE = :AE, "
                                             "AVAIL = :AV, NPL = :N, FORFEIT = :FO WHERE RID = :R");
    if (ownRowStands) {
        db::Query::write(db, updateSql,
                         {{QStringLiteral("F"), row.full}, {QStringLiteral("B"), row.bf},
                          {QStringLiteral("CU"), row.current}, {QStringLiteral("AE"), row.aentitle},
                          {QStringLiteral("AV"), row.avail}, {QStringLiteral("N"), row.npl},
                          {QStringLiteral("FO"), row.forfeit}, {QStringLiteral("R"), row.rid}});
        row.writtenAsOf = db.lastWriteTo(table);
        return;
    }
    // In a run's block: a new row's insert waits, held, for the row's last
    // store (the ledger update stores it twice) and for the inserts of the
    // employee's other rows, and goes with them.
    if (block && db.transactionDepth() > 0 && row.rid == 0) {
        const QString insertSql = QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, "
                                                 "[CURRENT], AENTITLE, AVAIL, NPL, FORFEIT) VALUES (:E, :P, :C, :F, :B, "
                                                 ":CU, :AE, :AV, :N, :FO)");
        const auto hold = [&] {
            db::Database::HeldWrite w;
            w.table = table;
            w.key = row.heldKey;
            w.sql = insertSql;
            w.binds = {{QStringLiteral("E"), row.empCode},   {QStringLiteral("P"), row.finPeriod},
                       {QStringLiteral("C"), row.leaveCode}, {QStringLiteral("F"), row.full},
                       {QStringLiteral("B"), row.bf},        {QStringLiteral("CU"), row.current},
                       {QStringLiteral("AE"), row.aentitle}, {QStringLiteral("AV"), row.avail},
                       {QStringLiteral("N"), row.npl},       {QStringLiteral("FO"), row.forfeit}};
            // The employee's new rows, held one after another, go as one
            // statement.
            w.together = [](int count) {
                QStringList rows;
                for (int i = 0; i < count; ++i) {
                    const QString n = QString::number(i);
                    rows << QStringLiteral("(:E%1, :P%1, :C%1, :F%1, :B%1, :CU%1, :AE%1, :AV%1, :N%1, :FO%1)").arg(n);
                }
                return QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], "
                                      "AENTITLE, AVAIL, NPL, FORFEIT) VALUES ")
                       + rows.join(QLatin1String(", "));
            };
            db.holdWrite(std::move(w));
        };
        if (!row.heldKey.isEmpty() && row.insertedIn == db.transactionSerial()
            && db.takeHeldWrite(table, row.heldKey)) {
            hold();
            return;
        }
        if (row.heldKey.isEmpty() && !row.unnumbered) {
            row.insertedRid.reset();
            row.insertedIn = db.transactionSerial();
            row.heldKey = QStringList{row.empCode, row.finPeriod, row.leaveCode,
                                      QString::number(db.transactionSerial()), QString::number(db.writeSequence())}
                              .join(QChar(0x1f));
            hold();
            return;
        }
    }
    // The held insert went (a statement that reads the table came between):
    // the row is its key's newest, the one with the highest RID.
    if (row.rid == 0 && !row.heldKey.isEmpty()) {
        row.heldKey.clear();
        row.unnumbered = true;
    }
    if (row.rid == 0 && row.unnumbered) {
        const QString sql = QStringLiteral("UPDATE EMPENT SET [FULL] = :F, BF = :B, [CURRENT] = :CU, AENTITLE = :AE, "
                                           "AVAIL = :AV, NPL = :N, FORFEIT = :FO WHERE RID = (SELECT MAX(RID) FROM "
                                           "EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C)");
        const std::initializer_list<std::pair<QString, db::Value>> binds = {
            {QStringLiteral("F"), row.full},     {QStringLiteral("B"), row.bf},
            {QStringLiteral("CU"), row.current}, {QStringLiteral("AE"), row.aentitle},
            {QStringLiteral("AV"), row.avail},   {QStringLiteral("N"), row.npl},
            {QStringLiteral("FO"), row.forfeit}, {QStringLiteral("E"), row.empCode},
            {QStringLiteral("P"), row.finPeriod}, {QStringLiteral("C"), row.leaveCode}};
        // In its own transaction the row stands; after it, it may have been
        // rolled back, and is then inserted again.
        if (db.transactionDepth() > 0 && row.insertedIn == db.transactionSerial()) {
            db::Query::write(db, sql, binds);
            return;
        }
        row.unnumbered = false;
        if (db::Query::run(db, sql, binds) == 1)
            return;
    }
    const QList<QPair<QString, db::Value>> values = {
        {QStringLiteral("F"), row.full},     {QStringLiteral("B"), row.bf},    {QStringLiteral("CU"), row.current},
        {QStringLiteral("AE"), row.aentitle}, {QStringLiteral("AV"), row.avail}, {QStringLiteral("N"), row.npl},
        {QStringLiteral("FO"), row.forfeit}};
    if (row.rid) {
        db::Query q(db, updateSql);
        for (const auto& [name, v] : values)
            q.bind(name, v);
        q.bind(QStringLiteral("R"), row.rid);
        q.exec();
        if (q.rowsAffected() == 1)
            return;
        row.rid = 0;   // removed meanwhile: written again below
    }
    db::Query q(db, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], "
                                   "AENTITLE, AVAIL, NPL, FORFEIT) VALUES (:E, :P, :C, :F, :B, :CU, :AE, :AV, :N, :FO)")
                        + db::Query::returningRid(db));
    q.bind(QStringLiteral("E"), row.empCode).bind(QStringLiteral("P"), row.finPeriod).bind(QStringLiteral("C"), row.leaveCode);
    for (const auto& [name, v] : values)
        q.bind(name, v);
    std::shared_ptr<db::InsertedRid> rid = q.execInsert();
    if (db.transactionDepth() == 0) {
        row.rid = rid->value();
        return;
    }
    // Inside a transaction the RID comes with the connection's next exchange.
    row.rid = rid->told() ? rid->value() : 0;
    row.insertedRid = std::move(rid);
    row.insertedIn = db.transactionSerial();
    row.writtenAsOf = db.lastWriteTo(table);
}

bool DeleteEntitlementRows(db::Database& db, const QString& empNo, const QString& leaveYear, const QString& leaveCode,
                           EntitlementBlockRows* block)
{
    const quint64 entBefore = db.lastChangeOf(QStringLiteral("EMPENT"));
    const quint64 ledgerBefore = db.lastChangeOf(QStringLiteral("EMP_LVTX"));
    struct Tell {
        db::Database& db;
        EntitlementBlockRows* block;
        const QString &empNo, &leaveYear, &leaveCode;
        quint64 entBefore, ledgerBefore;
        ~Tell()
        {
            if (!block)
                return;
            block->noteEntitlementWrite(db, empNo, leaveYear, leaveCode, entBefore);
            block->noteLedgerWrite(db, leaveYear, empNo, leaveCode, ledgerBefore);
        }
    } tell{db, block, empNo, leaveYear, leaveCode, entBefore, ledgerBefore};
    if (db::Query::run(db, QStringLiteral("DELETE FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), leaveYear}, {QStringLiteral("C"), leaveCode}})
        == 0)
        return false;
    db::Query::run(db, QStringLiteral("DELETE FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E AND LEAVE_CODE = :C"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), leaveYear}, {QStringLiteral("C"), leaveCode}});
    return true;
}

std::optional<LedgerMonthRow> ReadLedgerMonth(db::Database& db, const QString& leaveYear, const QString& empNo,
                                              const QString& leaveCode, const QString& month)
{
    db::Query q(db, QStringLiteral("SELECT RID, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX "
                                   "WHERE FIN_PERIOD = :P AND EMPCODE = :E AND LEAVE_CODE = :C AND [YEAR] = :P "
                                   "AND [MONTH] = :M"));
    q.bind(QStringLiteral("P"), leaveYear).bind(QStringLiteral("E"), empNo).bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("M"), month);
    q.open();
    if (q.eof())
        return std::nullopt;
    LedgerMonthRow r;
    r.rid = q.integer(QStringLiteral("RID"));
    r.txTotal = q.money(QStringLiteral("TXTOTAL"));
    r.txBf = q.money(QStringLiteral("TXBF"));
    r.txEntitle = q.money(QStringLiteral("TXENTITLE"));
    r.txTake = q.money(QStringLiteral("TXTAKE"));
    r.txBalance = q.money(QStringLiteral("TXBALANCE"));
    return r;
}

QStringList RunLeaveCodes(db::Database& db)
{
    QStringList codes;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' ORDER BY CODE"));
    q.open();
    while (!q.eof()) {
        codes << q.text(QStringLiteral("CODE"));
        q.next();
    }
    return codes;
}


// The employees of a run: those the caller listed, else the user's
// employees under the run's filter, in EMP_NO order.
QStringList RunEmployeeNumbers(LeaveEntitlementEngine& eng)
{
    QStringList list;
    if (!eng.employees.empty()) {
        for (const EntitlementEmployee& e : eng.employees)
            list << e.empNo;
        return list;
    }
    const LeaveContext& ctx = eng.context();
    common::EmployeeSqlContext sc;
    sc.userId = ctx.user.userId;
    sc.periodYear = (eng.state.period.isEmpty() ? ctx.period.editPeriod : eng.state.period).left(4);
    sc.datesFromServiceRow = common::Variants::of(ctx.customer).datesFromServiceRow;
    common::SqlFilter f = common::BuildEmployeeSql(sc, eng.variants().originalHireDate);
    f += eng.options.employeeFilter;
    if (!eng.options.empNo.isEmpty())
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = ") + f.addParam(eng.options.empNo));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(eng.database());
    f.applyTo(q);
    q.open();
    for (; !q.eof(); q.next())
        list << q.text(QStringLiteral("EMP_NO")).trimmed();
    return list;
}

} // namespace velto::leave
