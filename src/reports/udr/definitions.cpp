/*
 * Reads and writes stored user-defined reports and drives the design being edited. A
 * ReportDesigner claims a free key, under which its grid rows, pay-item list and column parameters
 * sit in Column1, HEADER2 and WKRPT; the grid itself is held in memory. Loading turns stored item
 * numbers into the numbers shown in the grid and fills the parameter rows; saving resolves them
 * back through the catalogue and replaces the RTPDETL rows. The header row in RTPHD is written
 * separately by SaveReportHeader, and LoadReport refuses a code without one.
 */
#include "reports/udr/definitions.h"

#include "reports/udr/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::reports::udr {

using db::Query;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Names that are later compared with literals or used as keys are trimmed; headings, condition
// values, periods and formulas keep their blanks as stored.
ReportColumn readColumn(const Query& q)
{
    ReportColumn c;
    c.rptCode = q.text(S("RPTCODE"));
    c.id = int(q.integer(S("ID")));
    c.heading = q.text(S("HEADING"));
    c.width = int(q.integer(S("WIDTH")));
    c.sort = q.text(S("SORT"));
    c.col = q.text(S("COL"));
    c.database1 = q.text(S("DATABASE1")).trimmed();
    c.field = q.text(S("FIELD")).trimmed();
    c.field2 = q.text(S("FIELD2")).trimmed();
    c.type1 = q.text(S("TYPE1")).trimmed();
    c.code = q.text(S("CODE")).trimmed();
    c.fromPeriod = int(q.integer(S("FROMPERIOD")));
    c.toPeriod = int(q.integer(S("TOPERIOD")));
    c.width2 = int(q.integer(S("WIDTH2")));
    c.hideWage = q.text(S("HIDE_WAGE"));
    c.condField1 = q.text(S("CONDFIELD1"));
    c.condField2 = q.text(S("CONDFIELD2"));
    c.operation = q.text(S("OPERATION"));
    c.lvFrPeriod = q.text(S("LVFRPERIOD"));
    c.lvToPeriod = q.text(S("LVTOPERIOD"));
    c.status = q.text(S("STATUS"));
    c.fixAllw = q.text(S("FIXALLW")).trimmed();
    c.para1 = q.text(S("PARA1")).trimmed();
    c.formula = q.text(S("FORMULA"));
    return c;
}

CatalogueItem readItem(const Query& q)
{
    CatalogueItem i;
    i.no = int(q.integer(S("NO")));
    i.no2 = int(q.integer(S("NO2")));
    i.heading = q.text(S("HEADING"));
    i.database1 = q.text(S("DATABASE1")).trimmed();
    i.field = q.text(S("FIELD")).trimmed();
    i.code = q.text(S("CODE")).trimmed();
    i.width = int(q.integer(S("WIDTH")));
    i.type1 = q.text(S("TYPE1")).trimmed();
    i.hideWage = q.text(S("HIDE_WAGE")).trimmed();
    i.formula = q.text(S("FORMULA"));
    return i;
}

// Tells which catalogue sources go into the pay-item list and so get a list number there. The
// P_DTRX and P_HTRX tests are by prefix, so every table whose name starts that way counts.
bool isPayItemSource(const QString& database1)
{
    return database1 == QLatin1String("ALLW") || database1 == QLatin1String("FORMULA") ||
           database1 == QLatin1String("YTDEMPL") || database1.startsWith(QLatin1String("P_DTRX")) ||
           database1.startsWith(QLatin1String("P_HTRX"));
}

} // namespace

// ---- stored reports ------------------------------------------------------

std::optional<ReportHeader> LoadReportHeader(db::Database& db, const QString& code)
{
    // The code is trimmed but not upper-cased here, while SaveReportHeader stores it in capitals.
    Query q(db, S("SELECT CODE, TITLE, TYPE, SORTREP, COLUMN1, COLUMN2, PAPERSIZE, FONTSIZE FROM RTPHD WHERE CODE = :C"));
    q.bind(S("C"), code.trimmed());
    q.open();
    if (q.eof()) return std::nullopt;
    ReportHeader h;
    h.code = q.text(S("CODE"));
    h.title = q.text(S("TITLE"));
    h.type = q.text(S("TYPE"));
    h.sortRep = int(q.integer(S("SORTREP")));
    h.column1 = q.text(S("COLUMN1")).trimmed();
    h.column2 = q.text(S("COLUMN2")).trimmed();
    h.paperSize = int(q.integer(S("PAPERSIZE")));
    h.fontSize = int(q.integer(S("FONTSIZE")));
    return h;
}

// Updates first and inserts only when no row was changed, so the caller need not know whether the
// code exists. Code and title are stored in capitals. No transaction is opened here.
void SaveReportHeader(db::Database& db, const ReportHeader& h)
{
    const QString code = h.code.trimmed().toUpper();
    // One list of named values serves both statements, so a new header field has to be added to
    // the list, the UPDATE and the INSERT together.
    const std::initializer_list<std::pair<QString, db::Value>> values = {
        {S("C"), code}, {S("T"), h.title.toUpper()}, {S("Y"), h.type}, {S("S"), h.sortRep}, {S("C1"), h.column1},
        {S("C2"), h.column2}, {S("P"), h.paperSize}, {S("F"), h.fontSize}};
    const int n = Query::run(db, S("UPDATE RTPHD SET TITLE = :T, TYPE = :Y, SORTREP = :S, COLUMN1 = :C1, COLUMN2 = :C2, "
                                   "PAPERSIZE = :P, FONTSIZE = :F WHERE CODE = :C"), values);
    if (n == 0)
        Query::run(db, S("INSERT INTO RTPHD (CODE, TITLE, TYPE, SORTREP, COLUMN1, COLUMN2, PAPERSIZE, FONTSIZE) "
                         "VALUES (:C, :T, :Y, :S, :C1, :C2, :P, :F)"), values);
}

QList<ReportHeader> ListReports(db::Database& db)
{
    QList<ReportHeader> out;
    // Only three columns are read; the other fields of each header keep their defaults, so use
    // LoadReportHeader when the sort or paper settings matter.
    Query q(db, S("SELECT CODE, TITLE, TYPE FROM RTPHD ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) {
        ReportHeader h;
        h.code = q.text(S("CODE"));
        h.title = q.text(S("TITLE"));
        h.type = q.text(S("TYPE"));
        out.append(h);
    }
    return out;
}

QList<ReportColumn> LoadReportColumns(db::Database& db, const QString& code)
{
    QList<ReportColumn> out;
    Query q(db, S("SELECT * FROM RTPDETL WHERE RPTCODE = :C ORDER BY ID"));
    q.bind(S("C"), code.trimmed());
    for (q.open(); !q.eof(); q.next()) out.append(readColumn(q));
    return out;
}

// ---- names and rights ------------------------------------------------------

QString RefusedNameCharacters()
{
    return S("!@#$%^&*()-+\":;`~,.?/\\|{}][");
}

void CheckReportName(db::Database& db, const QString& name, bool insertMode)
{
    const QString refused = RefusedNameCharacters();
    // The text is checked as typed, before trimming. Blanks and underscores are not refused:
    // "PAY_1" passes and "PAY-1" raises the error.
    for (const QChar ch : name)
        if (refused.contains(ch)) throw InputError(refused + S(" characters not accepted"));
    const QString code = name.trimmed().toUpper();
    if (code.isEmpty()) throw InputError(S("Invalid Report Name "));
    // The existence check uses the trimmed, upper-cased code, the form SaveReportHeader stores, so
    // "pay1" collides with a stored "PAY1".
    if (insertMode && LoadReportHeader(db, code)) throw InputError(S("Custom Report existed !"));
}

QString ReadRightMenuOf(const QString& table)
{
    const QString t = table.trimmed().toUpper();
    // The P_ prefix is tested before the list, so one right covers all these tables; the names in
    // the list must match in full.
    if (t.startsWith(QLatin1String("P_"))) return S("PayrollDepartmentReport");
    static const std::pair<const char*, const char*> menus[] = {
        {"EMP_ALW", "EmpsAllwDeduct1"}, {"ACTIVITY", "Activity1"},     {"ACCIDENT", "Accident1"},
        {"APPR", "Appraisal1"},         {"ASSETS", "CompanyAssets1"},  {"ACHIEVE", "Achievement1"},
        {"BENEFIT", "Benefits1"},       {"EMP_PROS", "CareerProgress2"}, {"DISC", "Discipline1"},
        {"EDUCATE", "Education2"},      {"FAMILY", "FamilyDetails1"},  {"INSURAN", "Insurance1"},
        {"JOB_HIS", "JobHistory1"},     {"EMP_LVTX", "LeaveEntitlement1"}, {"EMPLEAVE", "LeaveRecord2"},
        {"LOANS", "Loan1"},             {"MEDINFO", "MedicalHR"},      {"ILLNESS", "MedicalHR"},
        {"MEDICAL", "MedicalRecord1"},  {"MEMBER", "Education2"},      {"NSMAN", "NSForm"},
        {"PROJECT", "Project1"},        {"SHARE", "StockOptions1"},    {"SKILLS", "Skill1"},
        {"TRAINING", "Training1"}};
    for (const auto& [tbl, menu] : menus)
        if (t == QLatin1String(tbl)) return QString::fromLatin1(menu);
    return QString();
}

std::optional<CatalogueItem> FindCatalogueItem(db::Database& db, int no)
{
    // Several rows may share one item number. The order by NO2 and RID fixes which of them speaks
    // for the item, and saving a design takes its source, field and widths from that row.
    Query q(db, S("SELECT * FROM RTABLE WHERE [NO] = :N ORDER BY NO2, RID"));
    q.bind(S("N"), no);
    q.open();
    if (q.eof()) return std::nullopt;
    return readItem(q);
}

QString NextDesignKey(db::Database& db)
{
    // A key counts as used as soon as Column1 holds a row for it. With rows under USER1 and USER3
    // the loop returns USER2. The same query is bound and opened again for each candidate.
    Query q(db, S("SELECT COUNT(*) FROM Column1 WHERE CODE = :C"));
    for (int n = 1;; ++n) {
        const QString key = S("USER") + QString::number(n);
        q.bind(S("C"), key);
        q.open();
        if (q.value(0).asInt() == 0) return key;
    }
}

// ---- the design -------------------------------------------------------------

ReportDesigner::ReportDesigner(db::Database& db, DesignContext ctx)
    : db_(db), ctx_(std::move(ctx))
{
    // storeDesignRows names every column up to this limit in its UPDATE, so the limit must not
    // exceed what the table has: without COLUMN100 the grid stops at 60.
    const int limit = db_.columnExists(S("Column1"), S("COLUMN100")) ? DesignColumnLimit : 60;
    columns_.resize(size_t(limit));
    // The key is only taken once makeDesignRows has inserted rows for it, so choosing it and
    // inserting them belong in one transaction.
    db::Transaction tx(db_);
    key_ = NextDesignKey(db_);
    const QString longValue = Query::scalar(db_, S("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = 'RB' AND PARAMETER = 'LONGVALUE'"))
                                  .asString().trimmed();
    // This tests the highest allowance number, not a count: 1701 gives 701 and turns long
    // numbering on, 1700 gives 700 and does not. With no ALLW rows the maximum is null and the
    // test is skipped.
    const db::Value maxAllw = Query::scalar(db_, S("SELECT MAX([NO]) - 1000 FROM RTABLE WHERE DATABASE1 = 'ALLW'"));
    // Must be settled before buildPayItemList runs, which numbers the list by it.
    longNumbering_ = ctx_.customerLongNumbering || longValue == QLatin1String("YES") ||
                     (!maxAllw.isNull() && maxAllw.asInt() > 700);
    makeDesignRows();
    buildPayItemList();
    tx.commit();
}

ReportDesigner::~ReportDesigner()
{
    // An exception leaving a destructor would end the program, so database errors stop here.
    try {
        Query::run(db_, S("DELETE FROM Column1 WHERE CODE = :K"), {{S("K"), key_}});
        Query::run(db_, S("DELETE FROM HEADER2 WHERE CATEGORY = :K"), {{S("K"), key_}});
    } catch (const velto::Error&) {
        // The rows of a design key are replaced when the key is used again.
    }
}

// Grid columns count from 1 and the vector from 0. Anything outside 1 to columnLimit() raises
// InputError, so callers may pass a number on without checking it first.
DesignColumn& ReportDesigner::column(int n)
{
    if (n < 1 || n > columnLimit()) throw InputError(S("Invalid column number %1").arg(n));
    return columns_[size_t(n - 1)];
}

// Shares the range check of the other overload; the cast does no harm because that overload
// changes nothing itself.
const DesignColumn& ReportDesigner::column(int n) const
{
    return const_cast<ReportDesigner*>(this)->column(n);
}

// Inserts the three rows that storeDesignRows later updates; that method never inserts, so these
// must exist first. The IDs 1, 2 and 3 are the values of DesignRow. Rows left under a reused key
// are removed beforehand.
void ReportDesigner::makeDesignRows()
{
    Query::run(db_, S("DELETE FROM Column1 WHERE CODE = :K"), {{S("K"), key_}});
    const char* descs[] = {"Column No#", "From #", "To #"};
    for (int id = 1; id <= 3; ++id)
        Query::run(db_, S("INSERT INTO Column1 (CODE, ID, [DESC]) VALUES (:K, :I, :D)"),
                   {{S("K"), key_}, {S("I"), id}, {S("D"), S(descs[id - 1])}});
}

// Writes the grid in memory to Column1 as three updates, one per design row, in one transaction.
// Every column is written, zeros included, so values of an earlier design do not linger.
void ReportDesigner::storeDesignRows()
{
    db::Transaction tx(db_);
    for (int id = 1; id <= 3; ++id) {
        QStringList sets;
        // Yields "COLUMN1 = :V1, COLUMN2 = :V2" and so on; the loop below must bind exactly the
        // same numbers.
        for (int n = 1; n <= columnLimit(); ++n) sets << S("COLUMN%1 = :V%1").arg(n);
        Query q(db_, S("UPDATE Column1 SET ") + sets.join(S(", ")) + S(" WHERE CODE = :K AND ID = :I"));
        q.bind(S("K"), key_);
        q.bind(S("I"), id);
        for (int n = 1; n <= columnLimit(); ++n) {
            const DesignColumn& c = column(n);
            q.bind(S("V%1").arg(n), id == 1 ? c.number : id == 2 ? c.from : c.to);
        }
        q.exec();
    }
    tx.commit();
}

// Numbers the pay items for the "Column No#" cell and keeps the list both in HEADER2 and in
// payItems_, which itemOf, ValidateColumnCell and LoadReport search. The catalogue is read in item
// order, so the list numbers depend on its contents at the time the design is opened.
void ReportDesigner::buildPayItemList()
{
    Query::run(db_, S("DELETE FROM HEADER2 WHERE CATEGORY = :K"), {{S("K"), key_}});
    payItems_.clear();
    int counter = 300;
    Query items(db_, S("SELECT [NO], HEADING, DATABASE1, FIELD FROM RTABLE ORDER BY [NO], NO2, RID"));
    Query ins(db_, S("INSERT INTO HEADER2 (CATEGORY, [No], Description, TRNNO, USERID) VALUES (:K, :N, :D, :T, :U)"));
    for (items.open(); !items.eof(); items.next()) {
        const QString db1 = items.text(S("DATABASE1")).trimmed();
        const int no = int(items.integer(S("NO")));
        if (!isPayItemSource(db1) || (no == 9999 && db1 == QLatin1String("FORMULA"))) continue;
        // Counting up before use makes 301 the first list number.
        ++counter;
        // With long numbering an item from 1500 up carries its own number. As the rows come in
        // item order, the items after it do too.
        if (longNumbering_ && no > 1499) counter = no;
        // Compared as text, 9001 keeps its number and 9000 itself takes the counter, while a
        // shorter number such as 950 also sorts after "9000" and keeps its own. The counter has
        // moved on in either case.
        PayItem p;
        // The computed-column operations past 9000 keep their own numbers
        // (the text comparison is the stored designs' numbering).
        p.no = QString::number(no) > S("9000") ? no : counter;
        p.trnno = no;
        p.description = db1 == QLatin1String("ALLW")
                            ? items.text(S("FIELD")).trimmed() + S(" - ") + items.text(S("HEADING"))
                            : items.text(S("HEADING"));
        ins.bind(S("K"), key_);
        ins.bind(S("N"), p.no);
        // Only the table's copy is cut to 30 characters; payItems_ keeps the full description.
        ins.bind(S("D"), p.description.left(30));
        ins.bind(S("T"), p.trnno);
        ins.bind(S("U"), ctx_.userId);
        ins.exec();
        payItems_.append(p);
    }
}

QList<ReportDesigner::PayItem> ReportDesigner::payItems() const
{
    return payItems_;
}

// Turns what stands in the cell into a catalogue item number. If the first listed item is 1005,
// 301 gives 1005; a value outside 300 to 699 is already an item number and comes back unchanged.
int ReportDesigner::itemOf(int v) const
{
    if ((v >= 9000 && v <= 9005) || v < 300 || v > 699) return v;
    for (const PayItem& p : payItems_)
        if (p.no == v) return p.trnno;
    return 0;
}

// Clears memory only. Column1 keeps the old numbers until storeDesignRows runs, and the key, the
// pay-item list and the WKRPT rows stay.
void ReportDesigner::ResetDesign()
{
    for (DesignColumn& c : columns_) c = DesignColumn();
    code_.clear();
    totalWidth_ = 0;
}

std::optional<QString> ReportDesigner::ValidateColumnCell(DesignRow row, int value) const
{
    if (row != DesignRow::ColumnNo) {
        // Characters five and six of YYYYMM are the month: 202413 gives "13" and is refused. A 0,
        // meaning no period, has no such characters and passes.
        if (QString::number(value).mid(4, 2) > S("12")) return S("Invalid Month ");
        return std::nullopt;
    }
    // Zero marks an unused column, which SaveReport skips.
    if (value == 0) return std::nullopt;
    // Numbers in this range are list numbers and are looked up in the pay-item list alone; all
    // others must exist in the catalogue.
    if (value >= 300 && value <= 699) {
        for (const PayItem& p : payItems_)
            if (p.no == value) return std::nullopt;
        return S("Invalid No Selected ");
    }
    if (!FindCatalogueItem(db_, value)) return S("Invalid No Selected ");
    return std::nullopt;
}

// The USER column of WKRPT holds the design key, not the user id. nullopt means the column has no
// parameter row yet.
std::optional<ColumnParameters> ReportDesigner::parameters(int column) const
{
    Query q(db_, S("SELECT * FROM WKRPT WHERE [USER] = :K AND ID = :I"));
    q.bind(S("K"), key_);
    q.bind(S("I"), column);
    q.open();
    if (q.eof()) return std::nullopt;
    ColumnParameters p;
    p.frCode = q.text(S("FRCODE"));
    p.toCode = q.text(S("TOCODE"));
    p.frPeriod = q.text(S("FRPERIOD"));
    p.toPeriod = q.text(S("TOPERIOD"));
    p.desc = q.text(S("DESC"));
    p.width = q.dbl(S("WIDTH"));
    p.operation = q.text(S("OPERATION"));
    p.fixAllw = q.text(S("FIXALLW"));
    p.para1 = q.text(S("PARA1"));
    p.formula = q.text(S("FORMULA"));
    return p;
}

// Updates the column's row or inserts it when there is none, in its own transaction. Codes are cut
// to 15 characters and the description to 30; the caller's copy is not changed, so read the row
// back to see what was kept.
void ReportDesigner::setParameters(int column, const ColumnParameters& p)
{
    const std::initializer_list<std::pair<QString, db::Value>> v = {
        {S("K"), key_},           {S("I"), column},        {S("FC"), p.frCode.left(15)}, {S("TC"), p.toCode.left(15)},
        {S("FP"), p.frPeriod},    {S("TP"), p.toPeriod},   {S("D"), p.desc.left(30)},    {S("W"), p.width},
        {S("O"), p.operation},    {S("X"), p.fixAllw},     {S("P"), p.para1},            {S("F"), p.formula}};
    db::Transaction tx(db_);
    const int n = Query::run(db_, S("UPDATE WKRPT SET FRCODE = :FC, TOCODE = :TC, FRPERIOD = :FP, TOPERIOD = :TP, [DESC] = :D, "
                                    "WIDTH = :W, OPERATION = :O, FIXALLW = :X, PARA1 = :P, FORMULA = :F "
                                    "WHERE [USER] = :K AND ID = :I"), v);
    if (n == 0)
        Query::run(db_, S("INSERT INTO WKRPT ([USER], ID, FRCODE, TOCODE, FRPERIOD, TOPERIOD, [DESC], WIDTH, OPERATION, FIXALLW, "
                          "PARA1, FORMULA) VALUES (:K, :I, :FC, :TC, :FP, :TP, :D, :W, :O, :X, :P, :F)"), v);
    tx.commit();
}

// Starts from the existing row if there is one, adjusts it by mode and writes it back, so the
// column has a row afterwards in every case. Description, width and operation are never touched
// here and survive from the earlier row.
void ReportDesigner::EnsureColumnParameters(int col, ParameterMode mode, const ReportColumn* stored, bool numberChanged)
{
    std::optional<ColumnParameters> existing = parameters(col);
    ColumnParameters p = existing.value_or(ColumnParameters());
    if (!existing && mode != ParameterMode::FromReport) {
        if (const auto item = FindCatalogueItem(db_, itemOf(column(col).number))) {
            if (item->database1 != QLatin1String("EMPLOYEE") && !item->code.isEmpty() &&
                !item->field.contains(QLatin1String("DESC"))) {
                // The item's field names the code category, and its lowest and highest codes make
                // a starting range that spans the whole category.
                Query q(db_, S("SELECT MIN(CODE), MAX(CODE) FROM CODE WHERE CATEGORY = :C"));
                q.bind(S("C"), item->field);
                q.open();
                p.frCode = q.value(0).asString();
                p.toCode = q.value(1).asString();
            }
            // Leave entitlement starts on the login month alone: login period 202403 gives "03" at
            // both ends.
            if (item->code == QLatin1String("LEAVE_CODE") && item->database1 == QLatin1String("EMP_LVTX"))
                p.frPeriod = p.toPeriod = ctx_.loginPeriod.mid(4, 2);
        }
    }
    if (mode == ParameterMode::FromReport && stored) {
        p.frCode = stored->condField1;
        p.toCode = stored->condField2;
        p.frPeriod = stored->lvFrPeriod;
        p.toPeriod = stored->lvToPeriod;
        p.fixAllw = stored->fixAllw;
        p.para1 = stored->para1;
        p.formula = stored->formula;
        // The grid column gets the formula as well, because SaveReport falls back on it when the
        // parameter row has none.
        column(col).formula = stored->formula;
    } else if (mode == ParameterMode::FromDesign && numberChanged) {
        // A range chosen for the former item means nothing for the new one. This runs after the
        // start values above, so a changed number ends with empty ranges even on a new row.
        p.frCode.clear();
        p.toCode.clear();
        p.frPeriod.clear();
        p.toPeriod.clear();
    }
    setParameters(col, p);
}

// Replaces the report's detail rows with the grid in memory, not with Column1, and takes
// selections from WKRPT, so parameters must be set before saving. Delete and inserts share one
// transaction: on an error the former rows remain.
void ReportDesigner::SaveReport()
{
    if (code_.trimmed().isEmpty()) return;
    db::Transaction tx(db_);
    Query::run(db_, S("DELETE FROM RTPDETL WHERE RPTCODE = :C"), {{S("C"), code_}});
    Query ins(db_, S("INSERT INTO RTPDETL (RPTCODE, ID, HEADING, WIDTH, COL, DATABASE1, FIELD, FIELD2, TYPE1, CODE, "
                     "FROMPERIOD, TOPERIOD, WIDTH2, HIDE_WAGE, CONDFIELD1, CONDFIELD2, LVFRPERIOD, LVTOPERIOD, PARA1, FIXALLW, "
                     "FORMULA) VALUES (:RC, :ID, :H, :W, :COL, :DB, :F, :F2, :T, :CD, :FP, :TP, :W2, :HW, :C1, :C2, :L1, :L2, "
                     ":P1, :FX, :FM)"));
    int saved = 0;
    for (int n = 1; n <= columnLimit(); ++n) {
        const DesignColumn& dc = column(n);
        if (dc.number == 0) continue;
        const int itemNo = itemOf(dc.number);
        const auto item = itemNo ? FindCatalogueItem(db_, itemNo) : std::nullopt;
        if (!item) continue;
        // Counts written columns only, so the FIELD2 names have no gaps. Grid columns 1 and 3 are
        // stored with IDs 1 and 3 but as field4 and field5.
        ++saved;
        const ColumnParameters p = parameters(n).value_or(ColumnParameters());
        // Either a heading or a width makes the column the user's own, and then both are taken
        // from the grid; otherwise both come from the catalogue. A heading of blanks does not
        // count.
        const bool own = !dc.heading.trimmed().isEmpty() || dc.width != 0;
        ins.bind(S("RC"), code_);
        ins.bind(S("ID"), n);
        ins.bind(S("H"), (own ? dc.heading : item->heading).left(30));
        ins.bind(S("W"), item->width);
        // The item number is stored rather than the list number, since list numbers can shift when
        // the catalogue changes.
        ins.bind(S("COL"), QString::number(itemNo));
        ins.bind(S("DB"), item->database1);
        ins.bind(S("F"), item->field);
        ins.bind(S("F2"), S("field%1").arg(saved + 3));
        ins.bind(S("T"), item->type1);
        ins.bind(S("CD"), item->code);
        ins.bind(S("FP"), dc.from);
        ins.bind(S("TP"), dc.to);
        ins.bind(S("W2"), own ? dc.width : item->width);
        ins.bind(S("HW"), item->hideWage == QLatin1String("T") ? S("T") : S("F"));
        ins.bind(S("C1"), p.frCode.left(20));
        ins.bind(S("C2"), p.toCode.left(20));
        ins.bind(S("L1"), p.frPeriod);
        ins.bind(S("L2"), p.toPeriod);
        ins.bind(S("P1"), p.para1);
        ins.bind(S("FX"), p.fixAllw);
        ins.bind(S("FM"), p.formula.isEmpty() ? dc.formula : p.formula);
        ins.exec();
    }
    tx.commit();
}

void ReportDesigner::SaveReportAs(const QString& newCode)
{
    // SaveReport writes under code_, so the new code is put there for the call and the shown one
    // restored on success and on error alike. A blank new code stores nothing.
    const QString kept = code_;
    code_ = newCode.trimmed().toUpper();
    try {
        SaveReport();
    } catch (...) {
        code_ = kept;
        throw;
    }
    code_ = kept;
}

// Header and columns are read before the reset, so an unknown code leaves the current design as it
// was. Stored columns are packed from grid column 1 in ID order: IDs 1 and 3 land in columns 1 and
// 2.
void ReportDesigner::LoadReport(const QString& code)
{
    if (!LoadReportHeader(db_, code)) throw InputError(S("Invalid Report Selected !"));
    const QList<ReportColumn> cols = LoadReportColumns(db_, code);
    ResetDesign();
    code_ = code.trimmed().toUpper();
    int k = 0;
    for (const ReportColumn& rc : cols) {
        // Stored columns beyond the grid's limit are not loaded.
        if (++k > columnLimit()) break;
        DesignColumn& dc = column(k);
        const int no = rc.item();
        dc.number = no;
        // The reverse of itemOf: with 1500 as the first listed item and short numbering, the cell
        // shows 301. An item missing from the list keeps its own number.
        if ((no >= 9000 && no <= 9005) || (no >= 300 && no <= 700) || no >= 1500) {
            for (const PayItem& p : payItems_)
                if (p.trnno == no) {
                    dc.number = p.no;
                    break;
                }
        }
        dc.heading = rc.heading;
        dc.width = rc.width2;
        dc.from = rc.fromPeriod;
        dc.to = rc.toPeriod;
        totalWidth_ += rc.width2;
        // Also overwrites the selections a former design may have left in WKRPT under this key.
        EnsureColumnParameters(k, ParameterMode::FromReport, &rc);
    }
    for (int n = k + 1; n <= columnLimit(); ++n) {
        column(n) = DesignColumn();
        // The single blank is trimmed away in SaveReport, so it does not count as a heading.
        column(n).heading = S(" ");
    }
    storeDesignRows();
}

bool ReportDesigner::DeleteReport(ui::Prompt& prompt)
{
    if (code_.trimmed().isEmpty()) return false;
    const ui::Button b = prompt.ask(S("Are you sure to delete Custom Report ? "), {ui::Button::Yes, ui::Button::No},
                                    ui::Button::None, ui::Icon::Information);
    if (b == ui::Button::No) return false;
    // Details and header go together, so a failure cannot leave one without the other. The design
    // is reset only after the commit, as the deletes need code_ and a failed delete should leave
    // the design in place.
    db::Transaction tx(db_);
    Query::run(db_, S("DELETE FROM RTPDETL WHERE RPTCODE = :C"), {{S("C"), code_}});
    Query::run(db_, S("DELETE FROM RTPHD WHERE CODE = :C"), {{S("C"), code_}});
    tx.commit();
    ResetDesign();
    return true;
}

} // namespace velto::reports::udr
