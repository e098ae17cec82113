/*
 * Keeps the set-up of claim schemes: the scheme rows (MEDSCH), their allocation rows (MEDTBL), the
 * yearly adjustments per employee, the GST codes and rate, and a few options of the year. A scheme
 * row finds its allocation rows through the running number TRNNO, which is drawn before the scheme
 * row exists. A new scheme therefore goes through beginNew and then either save or cancelNew. The
 * saving and removing methods check the write right before they touch the database. Year, option
 * and rights are fixed when the object is made.
 */
#include "module/maintenance/claim_scheme_setup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"

namespace velto::module {

namespace {

// Shared by rows() and row(), which both hand their result to readScheme. A column read there by
// name must also be listed here.
const QString kSchemeColumns = QStringLiteral(
    "RID, CLAIMTYPE, SCHEME_CODE, CLAIM_CODE, SUBCLAIM, OUT_EE, OUT_DEP, IN_EE, IN_DEP, LIMIT_PTE, SUBLIMIT, "
    "APPLY_PREILLNESS, ITEMTYPE, TRNNO, PROBATION_IND, TO_BILL, TO_PAY, CLAIM_TYPE, CLAIM_TYPE2, ANNUAL_LIMIT, "
    "ANNUAL_LIMIT2");

// Reads the query's current row and does not move it; the caller has to make sure that there is
// one.
ClaimSchemeRow readScheme(const db::Query& q)
{
    ClaimSchemeRow r;
    r.rid = q.integer(QStringLiteral("RID"));
    r.claimType = q.text(QStringLiteral("CLAIMTYPE"));
    r.schemeCode = q.text(QStringLiteral("SCHEME_CODE"));
    r.claimCode = q.text(QStringLiteral("CLAIM_CODE"));
    r.subClaim = q.text(QStringLiteral("SUBCLAIM"));
    r.outEe = q.dbl(QStringLiteral("OUT_EE"));
    r.outDep = q.dbl(QStringLiteral("OUT_DEP"));
    r.inEe = q.dbl(QStringLiteral("IN_EE"));
    r.inDep = q.dbl(QStringLiteral("IN_DEP"));
    r.limitPte = q.money(QStringLiteral("LIMIT_PTE"));
    r.subLimit = q.money(QStringLiteral("SUBLIMIT"));
    r.applyPreIllness = q.text(QStringLiteral("APPLY_PREILLNESS"));
    r.itemType = q.text(QStringLiteral("ITEMTYPE"));
    r.trnNo = q.integer(QStringLiteral("TRNNO"));
    r.probation = q.text(QStringLiteral("PROBATION_IND"));
    r.toBill = q.text(QStringLiteral("TO_BILL"));
    r.toPay = q.text(QStringLiteral("TO_PAY"));
    r.limitType = q.text(QStringLiteral("CLAIM_TYPE"));
    r.subLimitType = q.text(QStringLiteral("CLAIM_TYPE2"));
    r.annualLimit = q.money(QStringLiteral("ANNUAL_LIMIT"));
    r.annualLimit2 = q.money(QStringLiteral("ANNUAL_LIMIT2"));
    return r;
}

// A ticked check box of the "Other" page stores "T", an unticked one
// "False".
QString otherFlag(const QString& v) { return v == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("False"); }
// The flags of the main page store "F" when unticked, unlike those of the "Other" page. Whatever
// is not exactly "T" counts as unticked.
QString tf(const QString& v) { return v == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F"); }

} // namespace

ClaimSchemeSetup::ClaimSchemeSetup(db::Database& db, QString year, QString option, ClaimSetupRights rights)
    : db_(db), year_(std::move(year)), option_(std::move(option)), rights_(rights)
{
}

// Throws, so that a call at the top of a method stops it before any change. The two helpers
// nextRunningNumber and writeAllocationRows do not call it; beginNew and copyScheme check the
// right before using them.
void ClaimSchemeSetup::requireWrite() const
{
    if (!rights_.write)
        throw InputError(QStringLiteral("Sorry, Access Denied!"));
}

// An empty claim type or scheme means no restriction on it. The order by CLAIMTYPE first is also
// the order in which copyScheme makes its copies.
QList<ClaimSchemeRow> ClaimSchemeSetup::rows(const QString& claimType, const QString& scheme) const
{
    // The condition that is always true lets either filter be added with AND, whether or not the
    // other is present.
    QString sql = QStringLiteral("SELECT ") + kSchemeColumns + QStringLiteral(" FROM MEDSCH WHERE 1 = 1");
    if (!claimType.isEmpty())
        sql += QStringLiteral(" AND CLAIMTYPE = :T");
    if (!scheme.isEmpty())
        sql += QStringLiteral(" AND SCHEME_CODE = :S");
    sql += QStringLiteral(" ORDER BY CLAIMTYPE, SCHEME_CODE, CLAIM_CODE, SUBCLAIM, RID");
    db::Query q(db_, sql);
    // The same tests as for the text above: a parameter may be bound only where its placeholder
    // was added.
    if (!claimType.isEmpty())
        q.bind(QStringLiteral("T"), claimType);
    if (!scheme.isEmpty())
        q.bind(QStringLiteral("S"), scheme);
    QList<ClaimSchemeRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append(readScheme(q));
    return out;
}

// No row with this RID gives an empty optional, not an error.
std::optional<ClaimSchemeRow> ClaimSchemeSetup::row(qint64 rid) const
{
    db::Query q(db_, QStringLiteral("SELECT ") + kSchemeColumns + QStringLiteral(" FROM MEDSCH WHERE RID = :R"));
    q.bind(QStringLiteral("R"), rid);
    q.open();
    if (q.eof())
        return std::nullopt;
    return readScheme(q);
}

// Draws the next free number from AUTO2 of the first TRNNO row, making that row when the table is
// empty. Numbers are not given back, so a cancelled draft leaves a gap. copyScheme calls this with
// its own transaction open, so the two transactions nest there.
qint64 ClaimSchemeSetup::nextRunningNumber()
{
    db::Transaction tx(db_);
    db::Query first(db_, QStringLiteral("SELECT RID FROM TRNNO ORDER BY RID") + db_.dialect().limit(1));
    first.open();
    qint64 rid = 0;
    if (first.eof()) {
        // Starts at 0, since the loop below adds 1 before it reads: the first number tried is 1.
        db::Query add(db_, QStringLiteral("INSERT INTO TRNNO (AUTO2) VALUES (0)") + db::Query::returningRid(db_));
        rid = add.execInsert()->value();
    } else {
        rid = first.integer(QStringLiteral("RID"));
    }
    // COALESCE covers a row whose AUTO2 was never set, such as one that setGstRate inserted with
    // the rate alone; without it null + 1 would stay null.
    db::Query bump(db_, QStringLiteral("UPDATE TRNNO SET AUTO2 = COALESCE(AUTO2, 0) + 1 WHERE RID = :R"));
    db::Query read(db_, QStringLiteral("SELECT AUTO2 FROM TRNNO WHERE RID = :R"));
    // A number that scheme or allocation rows already carry (rows made
    // before the running number was kept) is passed over: two schemes
    // sharing a number would share their allocation rows.
    db::Query used(db_, QStringLiteral("SELECT (SELECT COUNT(*) FROM MEDSCH WHERE TRNNO = :N) "
                                       "+ (SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = :M) AS USED"));
    // Adds first and reads afterwards, so the number read is the one this transaction has just
    // set. With AUTO2 at 41 and 42 already carried by some row, the first pass finds 42 taken and
    // the second returns 43. The queries are closed in each pass because the next one opens them
    // again with other values.
    for (;;) {
        bump.bind(QStringLiteral("R"), rid);
        bump.exec();
        read.bind(QStringLiteral("R"), rid);
        read.open();
        const qint64 n = read.integer(QStringLiteral("AUTO2"));
        read.close();
        used.bind(QStringLiteral("N"), n).bind(QStringLiteral("M"), n);
        used.open();
        const bool taken = used.integer(QStringLiteral("USED")) > 0;
        used.close();
        if (!taken) {
            // The commit comes before the return, so the raised counter is kept, along with the
            // numbers passed over.
            tx.commit();
            return n;
        }
    }
}

// Gives a number its fixed set of kAllocationRows rows, which saveAllocation can later only
// update, not add to. It opens no transaction itself; beginNew puts one around it so that the set
// is written as a whole.
void ClaimSchemeSetup::writeAllocationRows(qint64 trnNo)
{
    db::Query add(db_, QStringLiteral("INSERT INTO MEDTBL (TRNNO, MAX_CLAIM, [FROM], [TO]) VALUES (:N, 0, :F, :T)"));
    for (int i = 0; i < kAllocationRows; ++i) {
        add.bind(QStringLiteral("N"), trnNo);
        add.bind(QStringLiteral("F"), 0.0);
        // The first row covers 0 to 99 and the others start as 0 to 0, so a new scheme has one
        // band that spans the range. The maximum claim is 0 in all of them until it is edited.
        add.bind(QStringLiteral("T"), i == 0 ? 99.0 : 0.0);
        add.exec();
    }
}

// Returns a draft with rid 0: no MEDSCH row is written yet, but its number and allocation rows are
// already in the database, so the allocations can be edited before the first save. The caller must
// end the draft with save or cancelNew, or the allocation rows stay behind without a scheme.
ClaimSchemeRow ClaimSchemeSetup::beginNew(int claimTypeIndex, const QString& schemeFilter)
{
    requireWrite();
    ClaimSchemeRow r;
    // Index 1 gives claim type "1", the kind for which save demands a sub-claim code; any other
    // index gives "0".
    r.claimType = QString::number(claimTypeIndex == 1 ? 1 : 0);
    r.schemeCode = schemeFilter.trimmed();
    r.trnNo = nextRunningNumber();
    db::Transaction tx(db_);
    writeAllocationRows(r.trnNo);
    tx.commit();
    return r;
}

void ClaimSchemeSetup::cancelNew(const ClaimSchemeRow& draft)
{
    // A saved row or a draft without a number has nothing to clean up, and this is decided before
    // the write right is asked for.
    if (draft.rid != 0 || draft.trnNo == 0)
        return;
    requireWrite();
    // The NOT EXISTS protects a number that a scheme row holds by now, for instance when an old
    // copy of the draft, still with rid 0, is cancelled after the save.
    db::Query::run(db_, QStringLiteral("DELETE FROM MEDTBL WHERE TRNNO = :N AND NOT EXISTS "
                                       "(SELECT 1 FROM MEDSCH WHERE TRNNO = :M)"),
                   {{QStringLiteral("N"), draft.trnNo}, {QStringLiteral("M"), draft.trnNo}});
}

// Inserts when rid is 0, else updates. On an update the claim type, the three codes and the
// running number are neither checked nor written: they are fixed by the insert. The row passed in
// is changed to what is stored, and after an insert it carries its new rid, so that a second save
// updates the same row.
void ClaimSchemeSetup::save(ClaimSchemeRow& r)
{
    requireWrite();
    if (r.rid == 0) {
        // The typed code is replaced by the library's own spelling, since scheme rows are later
        // looked up by that text; an empty answer means that the library has no such code.
        const QString scheme = LibraryCodeSpelling(db_, QStringLiteral("BEN"), r.schemeCode);
        if (scheme.isEmpty())
            throw InputError(QStringLiteral("Invalid Scheme Code !"));
        const QString claim = LibraryCodeSpelling(db_, QStringLiteral("MED"), r.claimCode);
        if (claim.isEmpty())
            throw InputError(QStringLiteral("Invalid Claim Code !"));
        // Stays empty for every claim type but "1", so a sub-claim code left over in the row is
        // dropped.
        QString sub;
        if (r.claimType == QLatin1String("1")) {
            sub = LibraryCodeSpelling(db_, QStringLiteral("SUB"), r.subClaim);
            if (sub.isEmpty())
                throw InputError(QStringLiteral("Invalid Sub Claim Code !"));
        }
        // Assigned only once all the checks have passed: a refused save leaves the caller's codes
        // as typed.
        r.schemeCode = scheme;
        r.claimCode = claim;
        r.subClaim = sub;
    }
    r.applyPreIllness = tf(r.applyPreIllness);
    r.itemType = tf(r.itemType);

    // The names serve both as column names and as parameter names in the statements built below,
    // so they must match the columns of MEDSCH exactly.
    QList<std::pair<QString, db::Value>> values{
        {QStringLiteral("OUT_EE"), r.outEe},       {QStringLiteral("OUT_DEP"), r.outDep},
        {QStringLiteral("IN_EE"), r.inEe},         {QStringLiteral("IN_DEP"), r.inDep},
        {QStringLiteral("LIMIT_PTE"), r.limitPte}, {QStringLiteral("SUBLIMIT"), r.subLimit},
        {QStringLiteral("APPLY_PREILLNESS"), r.applyPreIllness}, {QStringLiteral("ITEMTYPE"), r.itemType}};
    // Where these fields are not in use they are left out of the statement altogether, so an
    // update keeps whatever the columns hold.
    if (otherFields()) {
        r.probation = otherFlag(r.probation);
        r.toBill = otherFlag(r.toBill);
        r.toPay = otherFlag(r.toPay);
        values.append({{QStringLiteral("PROBATION_IND"), r.probation},
                       {QStringLiteral("TO_BILL"), r.toBill},
                       {QStringLiteral("TO_PAY"), r.toPay},
                       {QStringLiteral("CLAIM_TYPE"), r.limitType},
                       {QStringLiteral("CLAIM_TYPE2"), r.subLimitType},
                       {QStringLiteral("ANNUAL_LIMIT"), r.annualLimit},
                       {QStringLiteral("ANNUAL_LIMIT2"), r.annualLimit2}});
    }
    if (r.rid == 0) {
        // The identifying columns join the list only for an insert, which is what keeps an update
        // from changing them.
        values.append({{QStringLiteral("CLAIMTYPE"), r.claimType},
                       {QStringLiteral("SCHEME_CODE"), r.schemeCode},
                       {QStringLiteral("CLAIM_CODE"), r.claimCode},
                       {QStringLiteral("SUBCLAIM"), r.subClaim},
                       {QStringLiteral("TRNNO"), r.trnNo}});
        QStringList cols, places;
        for (const auto& [c, v] : values) {
            cols << QLatin1Char('[') + c + QLatin1Char(']');
            places << QLatin1Char(':') + c;
        }
        db::Query q(db_, QStringLiteral("INSERT INTO MEDSCH (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")),
                                                                                  places.join(QStringLiteral(", ")))
                             + db::Query::returningRid(db_));
        for (const auto& [c, v] : values)
            q.bind(c, v);
        r.rid = q.execInsert()->value();
        return;
    }
    QStringList sets;
    // arg() fills both places of %1, so OUT_EE becomes "[OUT_EE] = :OUT_EE".
    for (const auto& [c, v] : values)
        sets << QStringLiteral("[%1] = :%1").arg(c);
    db::Query q(db_, QStringLiteral("UPDATE MEDSCH SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", "))));
    for (const auto& [c, v] : values)
        q.bind(c, v);
    q.bind(QStringLiteral("RID"), r.rid);
    q.exec();
}

// Needs the write right and the remove right together.
void ClaimSchemeSetup::remove(const ClaimSchemeRow& r)
{
    requireWrite();
    if (!rights_.remove)
        throw InputError(QStringLiteral("Sorry, Access Denied!"));
    db::Transaction tx(db_);
    // The scheme row has to go first: while it is there, the NOT EXISTS below would find it and
    // the allocation rows would stay. The transaction holds the two deletes together.
    db::Query::run(db_, QStringLiteral("DELETE FROM MEDSCH WHERE RID = :R"), {{QStringLiteral("R"), r.rid}});
    // A sub-claim row copied from another scheme shares that row's
    // allocation rows: they go with the last row that holds them.
    if (r.trnNo != 0)
        db::Query::run(db_, QStringLiteral("DELETE FROM MEDTBL WHERE TRNNO = :N AND NOT EXISTS "
                                           "(SELECT 1 FROM MEDSCH WHERE TRNNO = :M)"),
                       {{QStringLiteral("N"), r.trnNo}, {QStringLiteral("M"), r.trnNo}});
    tx.commit();
}

QList<ClaimAllocation> ClaimSchemeSetup::allocations(qint64 trnNo) const
{
    QList<ClaimAllocation> out;
    // Number 0 means that the row has no allocations, so rows that might carry 0 are not looked
    // up.
    if (trnNo == 0)
        return out;
    db::Query q(db_, QStringLiteral("SELECT RID, MAX_CLAIM, MAX_CLAIM2, [FROM], [TO] FROM MEDTBL WHERE TRNNO = :N "
                                    "ORDER BY ID, RID"));
    q.bind(QStringLiteral("N"), trnNo);
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.money(QStringLiteral("MAX_CLAIM")),
                    q.money(QStringLiteral("MAX_CLAIM2")), q.dbl(QStringLiteral("FROM")), q.dbl(QStringLiteral("TO"))});
    return out;
}

// Finds the row by its own RID and leaves its TRNNO alone, so a band cannot move to another scheme
// here.
void ClaimSchemeSetup::saveAllocation(const ClaimAllocation& a)
{
    requireWrite();
    // The second tier is kept only where the company uses it.
    db::Query q(db_, QStringLiteral("UPDATE MEDTBL SET MAX_CLAIM = :M, [FROM] = :F, [TO] = :T")
                         + (twoTier() ? QStringLiteral(", MAX_CLAIM2 = :M2") : QString()) + QStringLiteral(" WHERE RID = :R"));
    q.bind(QStringLiteral("M"), a.maxClaim).bind(QStringLiteral("F"), a.from).bind(QStringLiteral("T"), a.to);
    // Must follow the same test as the statement text, which has :M2 only in that case.
    if (twoTier())
        q.bind(QStringLiteral("M2"), a.maxClaim2);
    q.bind(QStringLiteral("R"), a.rid);
    q.exec();
}

// Only the adjustments of the year this object was made for.
QList<ClaimAdjustment> ClaimSchemeSetup::adjustments() const
{
    db::Query q(db_, QStringLiteral("SELECT RID, EMPCODE, MEDICAL_CODE, ENTITLE, ENTITLE2 FROM EMPCLAIM WHERE [YEAR] = :Y "
                                    "ORDER BY EMPCODE, [YEAR], MEDICAL_CODE, RID"));
    q.bind(QStringLiteral("Y"), year_);
    QList<ClaimAdjustment> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("EMPCODE")),
                    q.text(QStringLiteral("MEDICAL_CODE")), q.money(QStringLiteral("ENTITLE")),
                    q.money(QStringLiteral("ENTITLE2"))});
    return out;
}

// A new row gets the year of this object; an update leaves YEAR as stored. The trimmed codes go
// back to the caller, as does the new rid.
void ClaimSchemeSetup::saveAdjustment(ClaimAdjustment& a)
{
    requireWrite();
    a.empCode = a.empCode.trimmed();
    a.claimCode = a.claimCode.trimmed();
    if (a.rid == 0) {
        db::Query q(db_, QStringLiteral("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE, ENTITLE2) "
                                        "VALUES (:E, :Y, :C, :N, :N2)")
                             + db::Query::returningRid(db_));
        q.bind(QStringLiteral("E"), a.empCode).bind(QStringLiteral("Y"), year_).bind(QStringLiteral("C"), a.claimCode);
        q.bind(QStringLiteral("N"), a.entitle).bind(QStringLiteral("N2"), a.entitle2);
        a.rid = q.execInsert()->value();
        return;
    }
    db::Query::run(db_, QStringLiteral("UPDATE EMPCLAIM SET EMPCODE = :E, MEDICAL_CODE = :C, ENTITLE = :N, ENTITLE2 = :N2 "
                                       "WHERE RID = :R"),
                   {{QStringLiteral("E"), a.empCode},
                    {QStringLiteral("C"), a.claimCode},
                    {QStringLiteral("N"), a.entitle},
                    {QStringLiteral("N2"), a.entitle2},
                    {QStringLiteral("R"), a.rid}});
}

void ClaimSchemeSetup::removeAdjustment(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("DELETE FROM EMPCLAIM WHERE RID = :R"), {{QStringLiteral("R"), rid}});
}

QList<GstCodeRow> ClaimSchemeSetup::gstCodes() const
{
    QList<GstCodeRow> out;
    // Not every database has the GSTCODE table; without it the list is simply empty.
    if (!db_.tableExists(QStringLiteral("GSTCODE")))
        return out;
    db::Query q(db_, QStringLiteral("SELECT RID, GSTCODE, [PERCENT], EFFECTIVE_DATE, EXPIRY_DATE, GST_TITLE FROM GSTCODE "
                                    "ORDER BY GSTCODE, EFFECTIVE_DATE, RID"));
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("GSTCODE")), q.dbl(QStringLiteral("PERCENT")),
                    q.date(QStringLiteral("EFFECTIVE_DATE")), q.date(QStringLiteral("EXPIRY_DATE")),
                    q.text(QStringLiteral("GST_TITLE"))});
    return out;
}

void ClaimSchemeSetup::saveGstCode(GstCodeRow& g)
{
    requireWrite();
    // Comes before the list of values is built, so that the statement and the caller's row both
    // get the trimmed upper-case code.
    g.code = g.code.trimmed().toUpper();
    const std::initializer_list<std::pair<QString, db::Value>> values{
        {QStringLiteral("G"), g.code},        {QStringLiteral("P"), g.percent}, {QStringLiteral("E"), g.effective},
        {QStringLiteral("X"), g.expiry},      {QStringLiteral("T"), g.title},   {QStringLiteral("R"), g.rid}};
    if (g.rid == 0) {
        db::Query q(db_, QStringLiteral("INSERT INTO GSTCODE (GSTCODE, [PERCENT], EFFECTIVE_DATE, EXPIRY_DATE, GST_TITLE) "
                                        "VALUES (:G, :P, :E, :X, :T)")
                             + db::Query::returningRid(db_));
        // The list serves both statements, but the insert has no :R, so that entry is passed over.
        for (const auto& [k, v] : values)
            if (k != QLatin1String("R"))
                q.bind(k, v);
        g.rid = q.execInsert()->value();
        return;
    }
    db::Query::run(db_, QStringLiteral("UPDATE GSTCODE SET GSTCODE = :G, [PERCENT] = :P, EFFECTIVE_DATE = :E, "
                                       "EXPIRY_DATE = :X, GST_TITLE = :T WHERE RID = :R"),
                   values);
}

void ClaimSchemeSetup::removeGstCode(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("DELETE FROM GSTCODE WHERE RID = :R"), {{QStringLiteral("R"), rid}});
}

// The GST column of TRNNO is optional. gstRate and setGstRate both ask here first, since naming a
// missing column would make their SQL fail.
bool ClaimSchemeSetup::hasGstRate() const { return db_.columnExists(QStringLiteral("TRNNO"), QStringLiteral("GST")); }

double ClaimSchemeSetup::gstRate() const
{
    if (!hasGstRate())
        return 0;
    db::Query q(db_, QStringLiteral("SELECT GST FROM TRNNO ORDER BY RID") + db_.dialect().limit(1));
    q.open();
    // A table without rows reads as rate 0, the same as a missing column.
    return q.eof() ? 0 : q.dbl(QStringLiteral("GST"));
}

// Without the column the call does nothing, though the write right is still demanded first. The
// rate lives in the first row by RID, the same row that holds the counter of nextRunningNumber, so
// an existing row is updated and not replaced.
void ClaimSchemeSetup::setGstRate(double rate)
{
    requireWrite();
    if (!hasGstRate())
        return;
    db::Transaction tx(db_);
    db::Query first(db_, QStringLiteral("SELECT RID FROM TRNNO ORDER BY RID") + db_.dialect().limit(1));
    first.open();
    if (first.eof())
        db::Query::run(db_, QStringLiteral("INSERT INTO TRNNO (GST) VALUES (:G)"), {{QStringLiteral("G"), rate}});
    else
        db::Query::run(db_, QStringLiteral("UPDATE TRNNO SET GST = :G WHERE RID = :R"),
                       {{QStringLiteral("G"), rate}, {QStringLiteral("R"), first.integer(QStringLiteral("RID"))}});
    tx.commit();
}

// The setters of the year's options below are plain updates: without a PAYPARA1 row for the year
// they change nothing and report nothing. This tells the caller whether there is a row to write
// to.
bool ClaimSchemeSetup::hasYearRow() const
{
    return !db::Query::scalar(db_, QStringLiteral("SELECT RID FROM PAYPARA1 WHERE [YEAR] = :Y"),
                              {{QStringLiteral("Y"), year_}})
                .isNull();
}

QString ClaimSchemeSetup::prorateMedical() const
{
    return db::Query::scalar(db_, QStringLiteral("SELECT PRORATE_MEDICAL FROM PAYPARA1 WHERE [YEAR] = :Y"),
                             {{QStringLiteral("Y"), year_}})
        .asString();
}

void ClaimSchemeSetup::setProrateMedical(const QString& value)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("UPDATE PAYPARA1 SET PRORATE_MEDICAL = :V WHERE [YEAR] = :Y"),
                   {{QStringLiteral("V"), value}, {QStringLiteral("Y"), year_}});
}

// The option is kept in the column CODE8, with the codes that OverwriteChoices offers.
QString ClaimSchemeSetup::overwriteExceeded() const
{
    return db::Query::scalar(db_, QStringLiteral("SELECT CODE8 FROM PAYPARA1 WHERE [YEAR] = :Y"),
                             {{QStringLiteral("Y"), year_}})
        .asString();
}

void ClaimSchemeSetup::setOverwriteExceeded(const QString& value)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("UPDATE PAYPARA1 SET CODE8 = :V WHERE [YEAR] = :Y"),
                   {{QStringLiteral("V"), value}, {QStringLiteral("Y"), year_}});
}

// Gives the overwrite option its default "F" (No) where it is null or blank; a value already
// chosen is kept. A user without the write right is passed over silently, unlike in the setters,
// so the call can be made for a reader too.
void ClaimSchemeSetup::prepareYear()
{
    if (!rights_.write)
        return;
    db::Query::run(db_, QStringLiteral("UPDATE PAYPARA1 SET CODE8 = 'F' WHERE [YEAR] = :Y AND (CODE8 IS NULL OR CODE8 = '')"),
                   {{QStringLiteral("Y"), year_}});
}

// Pairs of a code and its caption. The list is built on the first call and then shared by
// reference; the blanks inside the captions are part of the text shown.
const QList<ClaimSetupChoice>& ClaimSchemeSetup::ProrateChoices()
{
    static const QList<ClaimSetupChoice> list{{QStringLiteral("F"), QStringLiteral("None")},
                                              {QStringLiteral("T"), QStringLiteral("Service Year  Round to Dollar")},
                                              {QStringLiteral("C"), QStringLiteral("Calendar Day  Round to Dollar")},
                                              {QStringLiteral("S"), QStringLiteral("Service Year - Rounded Up")},
                                              {QStringLiteral("D"), QStringLiteral("Calendar Day - Rounded Up")}};
    return list;
}

const QList<ClaimSetupChoice>& ClaimSchemeSetup::OverwriteChoices()
{
    static const QList<ClaimSetupChoice> list{{QStringLiteral("T"), QStringLiteral("Yes")},
                                              {QStringLiteral("F"), QStringLiteral("No")}};
    return list;
}

const QList<ClaimSetupChoice>& ClaimSchemeSetup::LimitTypeChoices()
{
    static const QList<ClaimSetupChoice> list{{QStringLiteral("CON"), QStringLiteral("By Contract")},
                                              {QStringLiteral("MTH"), QStringLiteral("By Month   ")},
                                              {QStringLiteral("YR"), QStringLiteral("By Year    ")}};
    return list;
}

// Not interchangeable with LimitTypeChoices: "MTH" occurs in both, but "CLM" and "KM" only here
// and "CON" and "YR" only there.
const QList<ClaimSetupChoice>& ClaimSchemeSetup::SubLimitTypeChoices()
{
    static const QList<ClaimSetupChoice> list{{QStringLiteral("CLM"), QStringLiteral("By Claim    ")},
                                              {QStringLiteral("KM"), QStringLiteral("By Kilometer")},
                                              {QStringLiteral("MTH"), QStringLiteral("By month    ")}};
    return list;
}

QList<LibraryCode> ClaimSchemeSetup::codes(const QString& category) const { return LibraryCodes(db_, category); }

bool ClaimSchemeSetup::codeExists(const QString& category, const QString& code) const
{
    return !LibraryCodeSpelling(db_, category, code).isEmpty();
}

QList<LibraryEmployee> ClaimSchemeSetup::employees() const { return LibraryEmployees(db_, year_).employees(); }

// Copies the rows of one scheme to another and returns how many were added. Rows that the target
// already has are passed over and not counted, so existing limits are not overwritten. Both codes
// are looked up before anything is written.
int ClaimSchemeSetup::copyScheme(const QString& from, const QString& to)
{
    requireWrite();
    const QString source = LibraryCodeSpelling(db_, QStringLiteral("BEN"), from);
    if (source.isEmpty())
        throw InputError(QStringLiteral("Unable to locate Benefit code : ") + from);
    const QString target = LibraryCodeSpelling(db_, QStringLiteral("BEN"), to);
    if (target.isEmpty())
        throw InputError(QStringLiteral("Unable to locate Benefit code : ") + to);

    // Every column of the row as the catalogue declares it, the key and
    // the allocation number set on the copy.
    QStringList cols, places;
    for (const db::ColumnDef& c : db::Catalogue::instance().get(QStringLiteral("MEDSCH")).columns()) {
        // A column that the catalogue declares but this database lacks would make the insert fail.
        if (!db_.columnExists(QStringLiteral("MEDSCH"), c.name))
            continue;
        cols << QLatin1Char('[') + c.name + QLatin1Char(']');
        places << QLatin1Char(':') + c.name;
    }
    // Read in full before the first insert, so the copies cannot turn up among the rows still to
    // be copied.
    const QList<ClaimSchemeRow> sources = rows(QString(), source);
    db::Transaction tx(db_);
    db::Query exists(db_, QStringLiteral("SELECT COUNT(*) AS N FROM MEDSCH WHERE CLAIMTYPE = :T AND SCHEME_CODE = :S "
                                         "AND CLAIM_CODE = :C AND SUBCLAIM = :U"));
    db::Query read(db_, QStringLiteral("SELECT * FROM MEDSCH WHERE RID = :R"));
    db::Query insert(db_, QStringLiteral("INSERT INTO MEDSCH (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")),
                                                                                   places.join(QStringLiteral(", "))));
    db::Query bands(db_, QStringLiteral("SELECT MAX_CLAIM, [FROM], [TO] FROM MEDTBL WHERE TRNNO = :N ORDER BY ID, RID"));
    db::Query addBand(db_, QStringLiteral("INSERT INTO MEDTBL (TRNNO, MAX_CLAIM, [FROM], [TO]) VALUES (:N, :M, :F, :T)"));
    int copied = 0;
    for (const ClaimSchemeRow& s : sources) {
        exists.bind(QStringLiteral("T"), s.claimType).bind(QStringLiteral("S"), target);
        exists.bind(QStringLiteral("C"), s.claimCode).bind(QStringLiteral("U"), s.subClaim);
        exists.open();
        const bool present = exists.integer(QStringLiteral("N")) > 0;
        exists.close();
        // The match is on claim type, claim code and sub-claim code under the target scheme;
        // limits and flags play no part.
        if (present)
            continue;
        read.bind(QStringLiteral("R"), s.rid);
        read.open();
        const bool claimRow = s.claimType == QLatin1String("0");
        // A claim row gets a number and bands of its own, so that later edits do not reach the
        // source. Other rows keep the source's number: a claim row with 12 may become 57, while a
        // sub-claim row with 13 stays 13 in both schemes and shares its bands. remove() allows for
        // this sharing.
        const qint64 number = claimRow ? nextRunningNumber() : s.trnNo;
        for (const QString& p : std::as_const(places)) {
            // Drops the colon: what is left is both the column to read and the parameter to bind.
            const QString c = p.mid(1);
            if (c == QLatin1String("SCHEME_CODE"))
                insert.bind(c, target);
            else if (c == QLatin1String("TRNNO"))
                insert.bind(c, number);
            else
                insert.bind(c, read.value(c));
        }
        read.close();
        insert.exec();
        if (claimRow) {
            // Reads by the old number and writes under the new one, in the order in which
            // allocations() lists the bands.
            bands.bind(QStringLiteral("N"), s.trnNo);
            for (bands.open(); !bands.eof(); bands.next()) {
                addBand.bind(QStringLiteral("N"), number);
                addBand.bind(QStringLiteral("M"), bands.money(QStringLiteral("MAX_CLAIM")));
                addBand.bind(QStringLiteral("F"), bands.dbl(QStringLiteral("FROM")));
                addBand.bind(QStringLiteral("T"), bands.dbl(QStringLiteral("TO")));
                addBand.exec();
            }
            bands.close();
        }
        ++copied;
    }
    // One commit for the whole scheme, after the last row, so that a copy is not committed
    // halfway.
    tx.commit();
    return copied;
}

} // namespace velto::module
