/*
 * Loads one year's CPF rate rows, fills in rows and maxima that are due, and saves edits to them.
 * The constructor picks the table and years from the editor kind and period. open() must run
 * before the other instance calls are of use: it reads the column types that value conversion and
 * the column checks depend on, mends the table if the user may write, then fills rows_ and fix_. A
 * save goes through one transaction and then reads its row back, so the rows in memory follow the
 * table.
 */
#include "module/statutory/cpf_rate_editor.h"

#include "common/audit/audit.h"
#include "common/values/format.h"
#include "module/module_context.h"
#include "module/statutory/library_audit.h"
#include "module/statutory/rate_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/money.h"

#include <initializer_list>

namespace velto::module {

namespace {

const QString kFix = QStringLiteral("FIX");

bool in(qint64 period, qint64 from, qint64 to) { return period >= from && period <= to; }

// The match is exact and case-sensitive, so callers pass column names already in upper case.
bool oneOf(const QString& text, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (text == QLatin1String(c))
            return true;
    return false;
}

// The columns that place a row rather than state its rates.
bool isKeyOrAgeColumn(const QString& column)
{
    return oneOf(column, {"RID", "YEAR", "CPF_CAT", "CPF_AGE_TYPE", "AGE_CODE", "DESC", "AGE_FROM", "AGE_TO"});
}

// ---- the 2023 top-band maxima ------------------------------------------------

// Employee / employer maximum of one age band; 0/0: the band is left alone.
struct Maximum {
    int ee, er;
};

// band[0] belongs to CPF_AGE_TYPE "1" and band[6] to "7"; the order of the entries is what ties an
// amount to its age band.
struct MaximaLine {
    const char* category;   // "others": every category of kOthers
    Maximum band[7];
};

// The PR categories are not here because they have lines of their own in both tables.
const char* const kOthers[] = {"S", "VOL1", "VOL2", "VOL3", "VOL4", "VOL5", "VOL6", "COWEC", "CSM", "NPE", "PEN"};

// The top-band maxima at the ordinary-wage ceiling of 6,000.00 (January to
// August 2023): the employee's share cut to the dollar, the employer's the
// rest of the rounded total.
const MaximaLine kMaxima202301[] = {
    {"PR1", {{300, 240}, {300, 240}, {300, 240}, {300, 240}, {300, 210}, {300, 210}, {0, 0}}},
    {"PR2", {{900, 540}, {900, 540}, {900, 540}, {750, 360}, {450, 210}, {300, 210}, {0, 0}}},
    {"PR3", {{1200, 1020}, {1200, 1020}, {1200, 1020}, {900, 870}, {570, 660}, {420, 510}, {0, 0}}},
    {"PR1_ER", {{300, 1020}, {300, 1020}, {300, 1020}, {300, 870}, {300, 660}, {300, 510}, {300, 450}}},
    {"PR2_ER", {{900, 1020}, {900, 1020}, {900, 1020}, {750, 870}, {450, 660}, {300, 510}, {300, 450}}},
    {"others", {{1200, 1020}, {1200, 1020}, {1200, 1020}, {900, 870}, {570, 660}, {420, 510}, {300, 450}}},
};

// The same at the ceiling of 6,300.00 (September to December 2023). The
// second-year permanent resident on full employer rates pays the graduated
// employee rates of the "PR2" row: 12.5 % above 55 (787) and 7.5 % above 60
// (472), as that row has them.
const MaximaLine kMaxima202309[] = {
    {"PR1", {{315, 252}, {315, 252}, {315, 252}, {315, 252}, {315, 221}, {315, 221}, {0, 0}}},
    {"PR2", {{945, 567}, {945, 567}, {945, 567}, {787, 379}, {472, 221}, {315, 221}, {0, 0}}},
    {"PR3", {{1260, 1071}, {1260, 1071}, {1260, 1071}, {945, 914}, {598, 694}, {441, 536}, {315, 473}}},
    {"PR1_ER", {{315, 1071}, {315, 1071}, {315, 1071}, {315, 914}, {315, 694}, {315, 536}, {315, 473}}},
    {"PR2_ER", {{945, 1071}, {945, 1071}, {945, 1071}, {787, 914}, {472, 694}, {315, 536}, {315, 473}}},
    {"others", {{1260, 1071}, {1260, 1071}, {1260, 1071}, {945, 914}, {598, 694}, {441, 536}, {315, 473}}},
};

// ---- the provident-scheme rows ---------------------------------------------------

struct SchemeRow {
    const char* category;
    bool ages;          // AGE_FROM 0, AGE_TO 99
    // When false, the limit, band rates and maxima of the row are not written, so their zeros are
    // placeholders; r1 and e1 are written in either case.
    bool bands;         // the band 2 and band 4 columns below
    qint64 limit;       // SALARY_TO2 = SALARY_FROM4
    double r2, r4, e4;  // EMP_R%2, EMP_R%4, EMP_E%4
    qint64 max1, max2;  // MAX_CPF1_4, MAX_CPF2_4
    double r1, e1;      // EMP_R%1, EMP_E%1
};

const SchemeRow kSchemeRows[] = {
    {"PFUND", true, false, 0, 0, 0, 0, 0, 0, 0.00, 0.00},
    {"FIX", false, false, 0, 0, 0, 0, 0, 0, 10.00, 5.00},
    {"MPF", true, true, 5000, 5.00, 10.00, 5.00, 1000, 1000, 10.00, 5.00},
    {"VOL", true, true, 5000, 5.00, 10.00, 5.00, 1000, 1000, 10.00, 5.00},
    {"ORSO3", true, true, 5000, 5.00, 15.00, 5.00, 1000, 1000, 15.00, 5.00},
    {"ORSO2", true, true, 5000, 5.00, 10.00, 5.00, 1000, 1000, 10.00, 5.00},
    {"ORSO", true, true, 5000, 5.00, 12.50, 5.00, 9999999, 9999999, 12.50, 5.00},
    {"MPF1", true, true, 5000, 5.00, 10.00, 5.00, 99999999, 99999999, 10.00, 5.00},
    {"MPF2", true, true, 5000, 5.00, 12.50, 5.00, 9999999, 1000, 12.50, 5.00},
    {"MPF3", true, true, 7100, 5.00, 10.00, 5.00, 9999999, 1500, 10.00, 5.00},
};

// A stored number of the table's column type: money columns take Money,
// the float columns of CPF a double.
db::Value numberOf(char type, double value)
{
    return type == '$' ? db::Value(Money::fromDouble(value)) : db::Value(value);
}

// Takes whole units: 5000 becomes Money 5,000.00 in a '$' column and the double 5000 in a float
// column.
db::Value amountOf(char type, qint64 units)
{
    return type == '$' ? db::Value(Money::fromUnits(units)) : db::Value(double(units));
}

} // namespace

// Copies what the editor needs out of the context, so the editor keeps no reference to it. The one
// right "CPF1" covers the three kinds.
CpfEditorSetup CpfEditorSetup::of(const ModuleContext& ctx, CpfEditorKind kind)
{
    CpfEditorSetup s;
    s.kind = kind;
    s.period = ctx.period();
    s.loginYear = ctx.year();
    s.userId = ctx.userId();
    s.mayWrite = ctx.mayWrite(QStringLiteral("CPF1"));
    s.option2 = ctx.request.option2;
    return s;
}

CpfRateEditor::CpfRateEditor(db::Database& db, CpfEditorSetup setup) : db_(db), setup_(std::move(setup))
{
    switch (setup_.kind) {
    case CpfEditorKind::From2016:
        table_ = QStringLiteral("CPFNEW2");
        year_ = seedYear_ = WorkingYear(RateTable::CpfFrom2016, setup_.period, setup_.loginYear);
        break;
    case CpfEditorKind::From2007:
        // Period 201008 still works on CPFNEW, 201009 on CPFNEW2.
        table_ = setup_.period >= 201009 ? QStringLiteral("CPFNEW2") : QStringLiteral("CPFNEW");
        year_ = seedYear_ = WorkingYear(RateTable::Cpf2007, setup_.period, setup_.loginYear);
        break;
    case CpfEditorKind::Provident:
        table_ = QStringLiteral("CPF");
        // Two years are asked for here: seedYear_ is where missing scheme rows are added, year_ is
        // the one reload lists and messages name. The other kinds use one year for both.
        seedYear_ = WorkingYear(RateTable::ProvidentSeed, setup_.period, setup_.loginYear);
        year_ = WorkingYear(RateTable::ProvidentShown, setup_.period, setup_.loginYear);
        break;
    }
}

void CpfRateEditor::open()
{
    if (!db_.tableExists(table_))
        throw Error(QStringLiteral("Table ") + table_ + QStringLiteral(" not found!"));
    // The types must be known before mend and reload: columnType answers 'C' for a name it does
    // not have, and money or rates would then be written and read by the wrong type.
    types_.clear();
    for (const db::ColumnInfo& c : db_.columnInfo(table_))
        types_.insert(c.name, c.type);
    // A user without the write right gets the rows as they stand; nothing is added or reset for
    // him.
    if (setup_.mayWrite)
        mend();
    // Comes after mend so that rows just added are in the list.
    reload();
}

void CpfRateEditor::mend()
{
    // What one opening mends is committed together, so the 2023 maxima and the FIX row are not
    // saved one without the other.
    db::Transaction t(db_);
    if (setup_.kind == CpfEditorKind::Provident) {
        seedProvidentRows();
    } else {
        if (setup_.kind == CpfEditorKind::From2016)
            setMaxima2023();
        ensureFixRow(year_);
    }
    t.commit();
}

// Adds the year's FIX row, at 10 and 5 percent, when there is none. An existing one is left as it
// is, so opening again changes nothing. Opens no transaction itself; mend provides it.
void CpfRateEditor::ensureFixRow(int year)
{
    const QString y = QString::number(year);
    if (db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [YEAR] = :Y AND CPF_CAT = :C").arg(table_),
                          {{QStringLiteral("Y"), y}, {QStringLiteral("C"), kFix}})
            .asInt()
        > 0)
        return;
    db::Table row(db_, table_);
    row.open();
    row.append();
    common::EditedRecord record = common::EditedRecord::blank(db_, table_);
    const QList<std::pair<QString, db::Value>> values{
        {QStringLiteral("YEAR"), y},
        {QStringLiteral("CPF_CAT"), kFix},
        {QStringLiteral("EMP_R%1"), numberOf(columnType(QStringLiteral("EMP_R%1")), 10.00)},
        {QStringLiteral("EMP_E%1"), numberOf(columnType(QStringLiteral("EMP_E%1")), 5.00)}};
    for (const auto& [column, value] : values) {
        row.setValue(column, value);
        // The value is read back from the row rather than taken from the list, so the audit shows
        // it as the row holds it.
        record.set(column, row.value(column));
    }
    LogFieldChanges(db_, record, {setup_.userId, QStringLiteral("CHANGE"), QString(), QString(), QStringLiteral("CPF")});
    row.post();
}

// Picks the maxima by period: 202301 to 202308 the first table, 202309 to 202312 the second, any
// other period none. The updates change rows that exist and insert nothing, so a category without
// 2023 rows is passed over.
void CpfRateEditor::setMaxima2023()
{
    const MaximaLine* lines = nullptr;
    if (in(setup_.period, 202301, 202308))
        lines = kMaxima202301;
    else if (in(setup_.period, 202309, 202312))
        lines = kMaxima202309;
    if (!lines)
        return;
    // The one set of 2023 rows serves both ceilings: each opening in a
    // period of 2023 sets the maxima of that period's ceiling, over what
    // the rows held (the rate load's January maxima, an earlier opening's,
    // a hand edit), so that September to December pay at 6,300.00.
    db::Query ee(db_, QStringLiteral("UPDATE CPFNEW2 SET S5_MAXWAGE_EE = :V WHERE [YEAR] = '2023' AND CPF_CAT = :C "
                                     "AND CPF_AGE_TYPE = :A"));
    db::Query er(db_, QStringLiteral("UPDATE CPFNEW2 SET S5_MAXWAGE_ER = :V WHERE [YEAR] = '2023' AND CPF_CAT = :C "
                                     "AND CPF_AGE_TYPE = :A"));
    // Period 202310, category "PR1": entry 0 is {315, 252}, so age type "1" gets 315.00 for the
    // employee and 252.00 for the employer. Entry 6 is {0, 0}, and age type "7" keeps what it had.
    const auto write = [&](const QString& category, const Maximum* band) {
        for (int i = 0; i < 7; ++i) {
            if (band[i].ee == 0 && band[i].er == 0)
                continue;
            const QString type = QString::number(i + 1);
            ee.bind(QStringLiteral("V"), Money::fromUnits(band[i].ee)).bind(QStringLiteral("C"), category);
            ee.bind(QStringLiteral("A"), type);
            ee.exec();
            er.bind(QStringLiteral("V"), Money::fromUnits(band[i].er)).bind(QStringLiteral("C"), category);
            er.bind(QStringLiteral("A"), type);
            er.exec();
        }
    };
    // 6 is the number of lines in both tables; a line added to either one needs this bound changed
    // too.
    for (int l = 0; l < 6; ++l) {
        const MaximaLine& line = lines[l];
        if (QLatin1String(line.category) == QLatin1String("others")) {
            // One line of amounts is written to each category of kOthers in turn.
            for (const char* c : kOthers)
                write(QLatin1String(c), line.band);
        } else {
            write(QLatin1String(line.category), line.band);
        }
    }
}

// Adds the scheme rows that seedYear_ lacks, one category at a time. "MPF3", for example, gets
// ages 0 to 99, 7100 in both SALARY_TO2 and SALARY_FROM4, maxima of 9999999 and 1500, and
// first-band rates of 10 and 5. "FIX" gets neither ages nor bands, just its two rates. No audit
// entry is written for these rows.
void CpfRateEditor::seedProvidentRows()
{
    const QString y = QString::number(seedYear_);
    db::Query exists(db_, QStringLiteral("SELECT COUNT(*) FROM CPF WHERE [YEAR] = :Y AND CPF_CAT = :C"));
    db::Table cpf(db_, table_);
    cpf.open();
    for (const SchemeRow& s : kSchemeRows) {
        exists.bind(QStringLiteral("Y"), y).bind(QStringLiteral("C"), QLatin1String(s.category));
        exists.open();
        const bool there = exists.value(0).asInt() > 0;
        // The query is bound again for the next scheme, so its result is closed first.
        exists.close();
        // A scheme row that is there keeps what the user made of it.
        if (there)
            continue;
        const auto set = [&](const char* column, const db::Value& v) { cpf.setValue(QLatin1String(column), v); };
        // The two helpers ask the column's type for each value, so the same scheme table fits
        // money and float columns.
        const auto number = [&](const char* column, double v) { set(column, numberOf(columnType(QLatin1String(column)), v)); };
        const auto amount = [&](const char* column, qint64 v) { set(column, amountOf(columnType(QLatin1String(column)), v)); };
        cpf.append();
        set("YEAR", y);
        set("CPF_CAT", QLatin1String(s.category));
        if (s.ages) {
            number("AGE_FROM", 0);
            number("AGE_TO", 99);
        }
        if (s.bands) {
            amount("SALARY_TO2", s.limit);
            amount("SALARY_FROM4", s.limit);
            number("EMP_R%2", s.r2);
            number("EMP_R%4", s.r4);
            number("EMP_E%4", s.e4);
            amount("MAX_CPF1_4", s.max1);
            amount("MAX_CPF2_4", s.max2);
        }
        number("EMP_R%1", s.r1);
        number("EMP_E%1", s.e1);
        cpf.post();
    }
}

// Rebuilds rows_ and fix_ from the table. Indexes into rows_ from before the call no longer hold,
// since rows may have moved.
void CpfRateEditor::reload()
{
    rows_.clear();
    fix_.reset();
    // RID comes last so that rows with equal keys keep the same order from one load to the next.
    const QString order = setup_.kind == CpfEditorKind::From2016 ? QStringLiteral("CPF_CAT, CPF_AGE_TYPE, RID")
                          : setup_.kind == CpfEditorKind::From2007
                              ? QStringLiteral("CPF_CAT, CPF_AGE_TYPE, AGE_FROM, RID")
                              : QStringLiteral("CPF_CAT, CPF_AGE_TYPE, RID");
    // The year's rows are a few dozen: the lookup list shows them all.
    db::Query q(db_, QStringLiteral("SELECT * FROM %1 WHERE [YEAR] = :Y ORDER BY %2").arg(table_, order));
    q.bind(QStringLiteral("Y"), QString::number(year_));
    for (q.open(); !q.eof(); q.next()) {
        CpfEditorRow r = rowOf(q);
        // The FIX row is kept out of rows_, so saveRow cannot reach it by index; it is edited
        // through saveFixRow. Should there be several, the first in the sort order is used.
        if (r.category() == kFix) {
            if (!fix_)
                fix_ = r;
        } else {
            rows_.append(r);
        }
    }
}

// Gives an empty row when the RID is no longer in the table.
CpfEditorRow CpfRateEditor::readRow(qint64 rid) const
{
    db::Query q(db_, QStringLiteral("SELECT * FROM %1 WHERE RID = :R").arg(table_));
    q.bind(QStringLiteral("R"), rid);
    q.open();
    return q.eof() ? CpfEditorRow() : rowOf(q);
}

CpfEditorRow CpfRateEditor::rowOf(const db::Query& q) const
{
    // Values as the column types say: money as Money, whatever the engine
    // hands back for a numeric column.
    CpfEditorRow r;
    const QStringList names = q.columnNames();
    for (int i = 0; i < names.size(); ++i) {
        // Keys are stored in upper case, so lookups such as "AGE_FROM" work whatever case the
        // engine reports.
        const QString name = names[i].toUpper();
        db::Value v = q.value(i);
        // A null stays null instead of becoming 0 or an empty text.
        if (!v.isNull()) {
            const char type = columnType(name);
            if (type == '$')
                v = v.asMoney();
            else if (type == 'Z' || type == 'N')
                v = v.asDouble();
            else if (type == 'C')
                v = v.asString();
        }
        r.values.insert(name, v);
    }
    r.rid = r.value(QStringLiteral("RID")).asInt();
    return r;
}

// Index of the row to show first, or -1 when the list is empty. The option "MPF" takes the
// category search even for the 2016 kind.
int CpfRateEditor::startRow() const
{
    if (rows_.isEmpty())
        return -1;
    const bool provident = setup_.option2 == QLatin1String("MPF");
    if (setup_.kind == CpfEditorKind::From2016 && !provident) {
        // This is the text Description builds for category "S", age type "1", ages 0 to 35, and
        // the match is exact. If the label wording or that row's ages change, the search finds
        // nothing and the first row is used.
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].value(QStringLiteral("DESC")).asString() == QLatin1String("Singaporean : (1) Age from :0 To:35"))
                return i;
        return 0;
    }
    // The nearest row at or after the category in the rows' order, the
    // last row when none comes after it.
    const QString key = provident ? QStringLiteral("MPF") : QStringLiteral("S");
    // This relies on rows_ being sorted by category. With key "S" and categories "PR3" and "VOL1",
    // it stops at "VOL1"; with "PR3" alone it falls through to the last row.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].category() >= key)
            return i;
    return int(rows_.size()) - 1;
}

// The FIX row does not count: ensureFixRow may have just added it, and a year holding nothing else
// still lacks its rates.
QString CpfRateEditor::missingRowsMessage() const
{
    if (!rows_.isEmpty())
        return QString();
    return QStringLiteral("No CPF rates for %1 in table %2: the year's rates are loaded by the new year "
                          "initialisation.")
        .arg(year_)
        .arg(table_);
}

// The provident kind has its text built from the row on each call; the others show the stored
// DESC, which save rewrites.
QString CpfRateEditor::description(const CpfEditorRow& row) const
{
    if (setup_.kind != CpfEditorKind::Provident)
        return row.value(QStringLiteral("DESC")).asString();
    return Description(setup_.kind, row.category(), row.text(QStringLiteral("CPF_AGE_TYPE")),
                       row.value(QStringLiteral("AGE_FROM")).asDouble(), row.value(QStringLiteral("AGE_TO")).asDouble());
}

// Changes the shown text alone; startRow and BandsLocked go on comparing with "S".
QString CpfRateEditor::DisplayCode(const QString& category)
{
    return category == QLatin1String("S") ? QStringLiteral("CLASS1") : category;
}

// An unknown category gives an empty label. The wording ends up in the stored DESC, so a changed
// spelling reaches an existing row when that row is next saved, and until then old and new texts
// stand side by side.
QString CpfRateEditor::CategoryLabel(CpfEditorKind kind, const QString& c)
{
    static const QHash<QString, QString> shared{
        {QStringLiteral("S"), QStringLiteral("Singaporean :")},
        {QStringLiteral("PR1_ER"), QStringLiteral("PR 1ST YEAR FULL EMPLOYER :")},
        {QStringLiteral("PR2_ER"), QStringLiteral("PR 2RD YEAR FULL EMPLOYER :")},
        {QStringLiteral("PR1"), QStringLiteral("PR 1ST YEAR :")},
        {QStringLiteral("PR2"), QStringLiteral("PR 2RD YEAR :")},
        {QStringLiteral("PR3"), QStringLiteral("PR 3TH YEAR :")},
        {QStringLiteral("PEN"), QStringLiteral("PENSION PS.EMP. :")},
        {QStringLiteral("NPE"), QStringLiteral("NON PENSION PS.EMP. :")},
        {QStringLiteral("CSM"), QStringLiteral("CONTRACT SERVICE MAN :")},
        {QStringLiteral("MPF"), QStringLiteral("MPF :")},
    };
    switch (kind) {
    case CpfEditorKind::From2016:
        if (c == QLatin1String("COW") || c == QLatin1String("COWEC"))
            return QStringLiteral("COWEC :");
        // Takes "VOL1" to "VOL6"; "VOL" or "VOL7" goes on to the shared list, which has neither,
        // and gets no label.
        if (c.size() == 4 && c.startsWith(QLatin1String("VOL")) && c[3] >= QLatin1Char('1') && c[3] <= QLatin1Char('6'))
            return QStringLiteral("VOLUNTORY SCHEME %1 :").arg(c[3]);
        return shared.value(c);
    case CpfEditorKind::From2007:
        if (c == QLatin1String("COW"))
            return QStringLiteral("COWEC :");
        return shared.value(c);
    case CpfEditorKind::Provident: {
        static const QHash<QString, QString> schemes{
            {QStringLiteral("VOL"), QStringLiteral("Voluntary scheme  :")},
            {QStringLiteral("PFUND"), QStringLiteral("Pension scheme  :")},
            {QStringLiteral("ORSO"), QStringLiteral("ORSO scheme  :")},
            {QStringLiteral("ORSO3"), QStringLiteral("ORSO3 scheme  :")},
            {QStringLiteral("ORSO2"), QStringLiteral("ORSO2 scheme  :")},
            {QStringLiteral("MPF1"), QStringLiteral("MPF1 SCHEME 1 full salary :")},
            {QStringLiteral("MPF2"), QStringLiteral("MPF2 SCHEME (Voluntary 7.5%)  :")},
            {QStringLiteral("MPF3"), QStringLiteral("MPF3 SCHEME (Voluntary 5%)  :")},
            {QStringLiteral("COW"), QStringLiteral("COWESC :")},
        };
        // The scheme names are tried first; "MPF" is not among them and gets its label from the
        // shared list.
        if (schemes.contains(c))
            return schemes.value(c);
        return shared.value(c);
    }
    }
    return QString();
}

// Category "S", age type "1", ages 0 and 35 give "Singaporean : (1) Age from :0 To:35". The result
// is cut at 50 characters: "PR1_ER" with type "1" and ages 35 to 45 takes exactly 50, so a
// three-digit upper age would lose its last digit. The provident kind leaves out the age type.
QString CpfRateEditor::Description(CpfEditorKind kind, const QString& category, const QString& ageType, double ageFrom,
                                   double ageTo)
{
    const QString ages = QStringLiteral("Age from :") + common::formatFloat(QStringLiteral("0"), ageFrom)
                         + QStringLiteral(" To:") + common::formatFloat(QStringLiteral("0"), ageTo);
    const QString label = CategoryLabel(kind, category);
    if (kind == CpfEditorKind::Provident)
        return (label + QLatin1Char(' ') + ages).left(50);
    return (label + QStringLiteral(" (") + ageType + QStringLiteral(") ") + ages).left(50);
}

// Applies to the 2016 kind alone; its other categories, such as "VOL1", and the other two kinds
// can have their bands edited.
bool CpfRateEditor::BandsLocked(CpfEditorKind kind, const QString& category)
{
    return kind == CpfEditorKind::From2016 && oneOf(category, {"S", "PR1", "PR2", "PR3", "PR1_ER", "PR2_ER"});
}

bool CpfRateEditor::isBandColumn(const QString& column) const
{
    // A column the table does not have is no band column here; save refuses it by name later.
    return types_.contains(column.toUpper()) && !isKeyOrAgeColumn(column.toUpper());
}

char CpfRateEditor::columnType(const QString& column) const
{
    return types_.value(column.toUpper(), 'C');
}

void CpfRateEditor::checkWritable() const
{
    if (!setup_.mayWrite)
        throw InputError(QStringLiteral("CPF Table Write Access Denied!"));
}

// Saves changes to the row at an index of rows_. The locked-band test comes before anything is
// written, so a refused change leaves table and list as they were.
void CpfRateEditor::saveRow(int row, const QHash<QString, db::Value>& changes)
{
    checkWritable();
    if (row < 0 || row >= rows_.size())
        throw InputError(QStringLiteral("No CPF rate row to save."));
    const CpfEditorRow& r = rows_[row];
    // The category is taken both before and after the change, so a row can neither leave nor enter
    // a locked category with altered bands in the same save.
    const QString category = changes.contains(QStringLiteral("CPF_CAT"))
                                 ? changes.value(QStringLiteral("CPF_CAT")).asString().trimmed()
                                 : r.category();
    // Values are compared as audit text, so a caller may hand over the whole row: unchanged bands
    // pass, and a differing one is refused.
    if (BandsLocked(setup_.kind, r.category()) || BandsLocked(setup_.kind, category))
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            if (isBandColumn(it.key()) && common::AuditValueText(it.value()) != common::AuditValueText(r.value(it.key())))
                throw InputError(QStringLiteral("The wage bands of category ") + r.category()
                                 + QStringLiteral(" are statutory: only the ages can be changed."));
    save(r.rid, changes, true);
    // Read back because save also rebuilds DESC. The row keeps its index even if its category or
    // ages changed; the order is renewed by the next reload.
    rows_[row] = readRow(r.rid);
}

void CpfRateEditor::saveFixRow(const QHash<QString, db::Value>& changes)
{
    checkWritable();
    if (!fix_)
        throw InputError(QStringLiteral("No fixed-rate row for ") + QString::number(year_) + QLatin1Char('.'));
    // The false tells save to leave DESC alone, since the FIX row is not an age-band row.
    save(fix_->rid, changes, false);
    fix_ = readRow(fix_->rid);
}

// Writes the changes to one row in one transaction, with an audit entry except for the provident
// kind. Column names are checked before the transaction starts, so one bad name stops the whole
// save. RID is refused because it identifies the row.
void CpfRateEditor::save(qint64 rid, const QHash<QString, db::Value>& changes, bool rateRow)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        if (!types_.contains(it.key().toUpper()) || it.key().toUpper() == QLatin1String("RID"))
            throw InputError(QStringLiteral("Unknown column ") + it.key() + QStringLiteral(" of ") + table_);
    const bool audited = setup_.kind != CpfEditorKind::Provident;
    db::Transaction t(db_);
    db::Table cursor(db_, table_);
    cursor.open();
    if (!cursor.gotoRid(rid))
        throw InputError(QStringLiteral("The CPF rate row was deleted by another user."));
    cursor.edit();
    // The old values must be captured before the first setValue; afterwards the cursor holds the
    // new ones.
    common::EditedRecord record = common::EditedRecord::capture(db_, cursor);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cursor.setValue(it.key(), it.value());
    // Built from the cursor after the changes, so edited and untouched fields combine: changing
    // AGE_TO alone still gives the full text. It also replaces a DESC passed in by the caller.
    if (rateRow && types_.contains(QStringLiteral("DESC")))
        cursor.setValue(QStringLiteral("DESC"),
                        Description(setup_.kind, cursor.value(QStringLiteral("CPF_CAT")).asString().trimmed(),
                                    cursor.value(QStringLiteral("CPF_AGE_TYPE")).asString().trimmed(),
                                    cursor.value(QStringLiteral("AGE_FROM")).asDouble(),
                                    cursor.value(QStringLiteral("AGE_TO")).asDouble()));
    // Runs after DESC is rebuilt, so that the audit record carries the new description too.
    if (audited) {
        for (common::AuditField& f : record.fields)
            f.newValue = cursor.value(f.name);
        // Logged inside the transaction, ahead of the commit, so the entry and the changed row are
        // kept together.
        LogFieldChanges(db_, record, {setup_.userId, QStringLiteral("CHANGE"), QString(), QString(), QStringLiteral("CPF")});
    }
    cursor.post();
    t.commit();
}

} // namespace velto::module
