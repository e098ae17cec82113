/*
 * Holds the service bands of one key as two editable lists, one per table, each paired with a copy
 * of what the database last held. load() fills both pairs, callers edit the rows through bands(),
 * and rowModified() finds changes by comparing a row with the stored copy of the same RID.
 * saveRow() writes one row and patches the stored copy in place; save() writes a whole side and
 * reads it back; discard() only reads back. A RID of 0 marks a row without a database record, and
 * together with blank() it decides between insert, update, delete and nothing at all.
 */
#include "leave/allocation_band_editor.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <cmath>

namespace velto::leave {

namespace {

double allocationRound4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Anything other than "L" or "C" ends up as job grade, the empty string included, which is what
// the constructor passes when no LEAVESET row matches.
AllocationKeyKind allocationKindOf(const QString& category)
{
    if (category == QLatin1String("L"))
        return {QStringLiteral("Leave Scheme Code : "), QStringLiteral("LSC"), QStringLiteral("LEAVE_SCHEME")};
    if (category == QLatin1String("C"))
        return {QStringLiteral("Category Code : "), QStringLiteral("CAT"), QStringLiteral("CATEGORY_CODE")};
    return {QStringLiteral("Job Grade Code : "), QStringLiteral("JOB"), QStringLiteral("JOB_GRADE_CODE")};
}

} // namespace

bool AllocationBand::blank() const
{
    // The RID and the leave code are left out on purpose: addBlankBands() gives empty rows a leave
    // code, and a stored band that was emptied keeps its RID until it is deleted. A band of 0 to 0
    // years with 5 days is not blank.
    return from == 0 && to == 0 && entitlement == 0 && bf == 0 && curYrBf.isZero();
}

bool AllocationBand::operator==(const AllocationBand& o) const
{
    // The doubles are compared exactly. That works because the shown row starts as a copy of the
    // stored one, so an untouched row is equal to the last bit.
    return rid == o.rid && from == o.from && to == o.to && entitlement == o.entitlement && bf == o.bf
           && curYrBf == o.curYrBf && leaveCode == o.leaveCode;
}

AllocationBandEditor::AllocationBandEditor(db::Database& db, const QString& loginPeriod, const QString& leaveCode,
                                           bool sickExt)
    : db_(db)
    , leaveCode_(leaveCode)
    , sickExt_(sickExt)
{
    // The period is read as year and month, so "202403" gives 1 March 2024.
    const QDate first(loginPeriod.left(4).toInt(), loginPeriod.mid(4, 2).toInt(), 1);
    // Only the first row is used, so where several LEAVESET rows cover the date the lowest PERIOD
    // decides.
    db::Query q(db_, QStringLiteral("SELECT CATEGORY FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D "
                                    "ORDER BY PERIOD"));
    q.bind(QStringLiteral("D"), first);
    q.open();
    kind_ = allocationKindOf(q.eof() ? QString() : q.text(QStringLiteral("CATEGORY")));
}

QList<std::pair<QString, QString>> AllocationBandEditor::keys() const
{
    QList<std::pair<QString, QString>> out;
    db::Query q(db_, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), kind_.category);
    q.open();
    for (; !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC"))});
    return out;
}

bool AllocationBandEditor::hasKey(const QString& key) const
{
    // An empty key is refused without a query. Others are trimmed as in load(), so both methods
    // agree on what the key is.
    if (key.trimmed().isEmpty())
        return false;
    return db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                             {{QStringLiteral("C"), kind_.category}, {QStringLiteral("K"), key.trimmed()}})
               .asInt()
           > 0;
}

QString AllocationBandEditor::tableOf(Side side)
{
    // A table name cannot be a bound parameter, so it is spliced into the SQL text; it comes from
    // this fixed pair and nowhere else.
    return side == Side::Current ? QStringLiteral("ALLOCATE") : QStringLiteral("ALLOCATE_OLD");
}

QList<AllocationBand> AllocationBandEditor::read(const QString& table) const
{
    // The annual-leave bands carry no leave code; a code's own bands carry it.
    const QString codeTest = leaveCode_.isEmpty() ? QStringLiteral("(LEAVE_CODE IS NULL OR LEAVE_CODE = '')")
                                                  : QStringLiteral("LEAVE_CODE = :L");
    // FROM and TO are SQL keywords and need the brackets. RID settles the order of bands that
    // share an ID.
    db::Query q(db_, QStringLiteral("SELECT RID, [FROM], [TO], ENTILEMENT, BF, CURYR_BF, LEAVE_CODE FROM %1 "
                                    "WHERE %2 AND CODE = :CODE ORDER BY ID, RID")
                         .arg(table, codeTest));
    q.bind(QStringLiteral("CODE"), key_);
    // The parameter :L exists only in the second form of the test, so the bind has to follow the
    // same condition.
    if (!leaveCode_.isEmpty())
        q.bind(QStringLiteral("L"), leaveCode_);
    q.open();
    QList<AllocationBand> out;
    for (; !q.eof(); q.next()) {
        AllocationBand b;
        b.rid = q.value(QStringLiteral("RID")).asInt();
        b.from = q.dbl(QStringLiteral("FROM"));
        b.to = q.dbl(QStringLiteral("TO"));
        b.entitlement = q.dbl(QStringLiteral("ENTILEMENT"));
        b.bf = q.dbl(QStringLiteral("BF"));
        b.curYrBf = q.money(QStringLiteral("CURYR_BF"));
        b.leaveCode = q.text(QStringLiteral("LEAVE_CODE"));
        out.append(b);
    }
    return out;
}

void AllocationBandEditor::load(const QString& key)
{
    // writeBand() stores new bands under this trimmed key, so it must be the same text that read()
    // searches for.
    key_ = key.trimmed();
    storedCurrent_ = read(tableOf(Side::Current));
    storedOld_ = read(tableOf(Side::Old));
    // The editable lists are copied before the empty rows are added, so the stored lists hold
    // database rows only.
    current_ = storedCurrent_;
    old_ = storedOld_;
    if (blankRowsOnLoad_) {
        addBlankBands(Side::Current);
        addBlankBands(Side::Old);
    }
}

void AllocationBandEditor::addBlankBands(Side side)
{
    QList<AllocationBand>& list = bands(side);
    for (int i = 0; i < BlankRows; ++i) {
        AllocationBand b;
        // A row typed in later is inserted with this code; with another one, read() would not find
        // it again for this editor.
        b.leaveCode = leaveCode_;
        list.append(b);
    }
}

void AllocationBandEditor::addBlankBandsOfChosenCode(Side side)
{
    // An empty side gets 20 rows here, after which the second test fails. A side with 5 rows skips
    // this test and grows to 25 by the second; one with 20 or more stays as it is.
    if (bands(side).isEmpty())
        addBlankBands(side);
    if (bands(side).size() < BlankRows)
        addBlankBands(side);
}

bool AllocationBandEditor::chainNextFrom(Side side, int row)
{
    QList<AllocationBand>& list = bands(side);
    // With three rows, row 1 fills the start of row 2, while row 2 has no successor and gives
    // false.
    if (row < 0 || row + 1 >= list.size())
        return false;
    list[row + 1].from = allocationRound4(list[row].to);
    return true;
}

bool AllocationBandEditor::modified(Side side) const
{
    for (int i = 0; i < bands(side).size(); ++i)
        if (rowModified(side, i))
            return true;
    return false;
}

bool AllocationBandEditor::rowModified(Side side, int row) const
{
    const QList<AllocationBand>& shown = bands(side);
    if (row < 0 || row >= shown.size())
        return false;
    const AllocationBand& b = shown[row];
    // A new row counts only once something is typed in, so the empty rows alone never make a side
    // modified.
    if (b.rid == 0)
        return !b.blank();
    // Matched by RID and not by position, because saveRow() appends a new band to the stored list
    // wherever it stands in the shown one.
    for (const AllocationBand& s : storedOf(side))
        if (s.rid == b.rid)
            return !(s == b);
    // A RID without a stored copy counts as changed, so the row is written rather than passed
    // over.
    return true;
}

void AllocationBandEditor::writeBand(Side side, AllocationBand& b)
{
    const QString table = tableOf(side);
    // The update leaves CODE and LEAVE_CODE alone, so a band cannot move to another key or leave
    // code this way.
    if (b.rid != 0) {
        db::Query q(db_, QStringLiteral("UPDATE %1 SET [FROM] = :F, [TO] = :T, ENTILEMENT = :E, BF = :BF, "
                                        "CURYR_BF = :CB WHERE RID = :RID")
                             .arg(table));
        q.bind(QStringLiteral("F"), b.from);
        q.bind(QStringLiteral("T"), b.to);
        q.bind(QStringLiteral("E"), b.entitlement);
        q.bind(QStringLiteral("BF"), b.bf);
        q.bind(QStringLiteral("CB"), b.curYrBf);
        q.bind(QStringLiteral("RID"), b.rid);
        q.exec();
        return;
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (CODE, [FROM], [TO], ENTILEMENT, BF, CURYR_BF, LEAVE_CODE) "
                                          "VALUES (:CODE, :F, :T, :E, :BF, :CB, :L)")
                               .arg(table);
    // Where the backend reports the last inserted RID, a plain insert is enough. Otherwise
    // RETURNING makes the insert yield a row, which is why it is opened and read like a query
    // below.
    db::Query q(db_, db_.hasLastInsertRid() ? insert : insert + QStringLiteral(" RETURNING RID"));
    q.bind(QStringLiteral("CODE"), key_);
    q.bind(QStringLiteral("F"), b.from);
    q.bind(QStringLiteral("T"), b.to);
    q.bind(QStringLiteral("E"), b.entitlement);
    q.bind(QStringLiteral("BF"), b.bf);
    q.bind(QStringLiteral("CB"), b.curYrBf);
    // An empty leave code is stored as NULL, one of the two forms that read() accepts for
    // annual-leave bands.
    q.bind(QStringLiteral("L"), b.leaveCode.isEmpty() ? db::Value() : db::Value(b.leaveCode));
    if (db_.hasLastInsertRid()) {
        q.exec();
        b.rid = db_.backend().lastInsertRid();
    } else {
        q.open();
        b.rid = q.value(0).asInt();
        q.close();
    }
}

bool AllocationBandEditor::saveRow(Side side, int row)
{
    // This also turns away rows out of range and empty new rows, so a blank band that gets past it
    // has a RID to delete by.
    if (!rowModified(side, row))
        return false;
    AllocationBand& b = bands(side)[row];
    QList<AllocationBand>& stored = storedOf(side);
    const auto storedAt = [&](qint64 rid) {
        for (int i = 0; i < stored.size(); ++i)
            if (stored[i].rid == rid)
                return i;
        return -1;
    };
    db::Transaction t(db_);
    if (b.blank()) {
        // An emptied band is taken out: an empty band is never stored.
        db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE RID = :RID").arg(tableOf(side)), {{QStringLiteral("RID"), b.rid}});
        t.commit();
        // The stored copy is touched only after the commit, so an exception from the delete leaves
        // it as it was read.
        if (const int at = storedAt(b.rid); at >= 0)
            stored.removeAt(at);
        // The shown row lives on as a new one: typing into it again leads to an insert, not to an
        // update of the deleted record.
        b.rid = 0;
        return true;
    }
    // Must be noted before writeBand(), which fills in the RID of a new band.
    const bool added = b.rid == 0;
    writeBand(side, b);
    t.commit();
    if (added)
        stored.append(b);
    else if (const int at = storedAt(b.rid); at >= 0)
        stored[at] = b;
    return true;
}

void AllocationBandEditor::save(Side side)
{
    const QString table = tableOf(side);
    db::Transaction t(db_);
    // Works on copies, so a RID assigned by writeBand() does not reach the shown list; load()
    // brings it in afterwards. Filled rows are written whether changed or not.
    for (AllocationBand b : bands(side)) {
        if (b.rid != 0 && b.blank()) {
            db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE RID = :RID").arg(table), {{QStringLiteral("RID"), b.rid}});
            continue;
        }
        if (b.blank())
            continue;
        writeBand(side, b);
    }
    t.commit();
    // Read back: the other side keeps what is being typed into it.
    QList<AllocationBand> other = bands(side == Side::Current ? Side::Old : Side::Current);
    // load() replaces both sides, so the other side's rows and their stored copies are set aside
    // and put back together. Restoring only one of them would make modified() compare against the
    // wrong rows.
    QList<AllocationBand> otherStored = side == Side::Current ? storedOld_ : storedCurrent_;
    load(key_);
    if (side == Side::Current) {
        old_ = other;
        storedOld_ = otherStored;
    } else {
        current_ = other;
        storedCurrent_ = otherStored;
    }
}

void AllocationBandEditor::discard(Side side)
{
    // Same exchange as in save(), but nothing is written first, so the side's edits are lost and
    // the other side's stay.
    QList<AllocationBand> other = bands(side == Side::Current ? Side::Old : Side::Current);
    QList<AllocationBand> otherStored = side == Side::Current ? storedOld_ : storedCurrent_;
    load(key_);
    if (side == Side::Current) {
        old_ = other;
        storedOld_ = otherStored;
    } else {
        current_ = other;
        storedCurrent_ = otherStored;
    }
}

QString AllocationBandEditor::recalculationCode() const
{
    // The sick codes are tested before the flag, so "HOSP" with sickExt_ set still gives "HOSP". A
    // code outside the three without the flag gives "ANNU".
    if (leaveCode_ == QLatin1String("HOSP") || leaveCode_ == QLatin1String("SICK") || leaveCode_ == QLatin1String("CSSICK"))
        return leaveCode_;
    if (sickExt_)
        return QStringLiteral("SICKEXT");
    return QStringLiteral("ANNU");
}

} // namespace velto::leave
