/*
 * Prepares and maintains the community fund rows and the levy figures for one payroll period. The
 * period decides the fund table, the mosque category and the levy year; each fund view then gets
 * its own rules object, which fills in keys and writes the audit entries. open() seeds missing
 * union rows, checks that the levy year exists and, in the last quarter of 2008, writes special
 * levy figures that close() replaces. Changes made here directly on a table bypass the row rules
 * and so are logged by hand.
 */
#include "module/statutory/fund_table_editor.h"

#include "common/audit/audit.h"
#include "module/module_context.h"
#include "module/statutory/library_audit.h"
#include "module/statutory/rate_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "statutory/community_fund.h"

namespace velto::module {

namespace {

QString fundText(const char* s) { return QString::fromLatin1(s); }

// The levy row's statutory figures while the editor of an October to
// December 2008 period is open, and what closing it puts back.
const Money kSdlOpenCap = Money::fromUnits(4500);
// 25 cents is 0.25, in the same unit as the 1 that closing writes.
const Money kSdlOpenPercent = Money::fromCents(25);
const Money kSdlCloseCap = Money::fromUnits(2000);
const Money kSdlClosePercent = Money::fromUnits(1);

// Copies a posted row's changes into an audit record. Everything is logged as an edit, new rows
// included, because the afterPost callers ignore their last argument.
void auditFundChanges(db::Database& db, const QString& userId, const QString& tag, const QList<ui::FieldChange>& changes)
{
    common::EditedRecord record;
    record.state = common::EditedRecord::State::Edit;
    for (const ui::FieldChange& c : changes) {
        // The row id is left out of the log, however its name is capitalised.
        if (c.field.compare(fundText("RID"), Qt::CaseInsensitive) == 0)
            continue;
        common::AuditField f;
        f.name = c.field;
        f.type = c.type;
        f.oldValue = c.before;
        f.newValue = c.after;
        record.fields.append(f);
    }
    LogFieldChanges(db, record, {userId, fundText("EDIT"), tag, QString(), fundText("FUND")});
}

} // namespace

// The fund functions take the period as text, for example "200811", while the levy year is worked
// out separately and may depend on the login year.
FundTablePeriod FundTableForPeriod(qint64 period, int loginYear)
{
    const QString text = QString::number(period);
    FundTablePeriod p;
    p.table = statutory::CommunityFundTableForPeriod(text);
    p.mosqueCategory = statutory::CommunityFundCategory(fundText("MOSQ"), text);
    p.sdlYear = QString::number(WorkingYear(RateTable::SkillsLevy, period, loginYear));
    return p;
}

// The order matters: the editor builds its rules in this sequence and rulesOf finds them by
// position. The mosque category varies with the period though its audit tag does not, and UNION
// and UNI share one tag.
QList<FundView> FundViews(const FundTablePeriod& p)
{
    return {{fundText("CDAC"), fundText("[CDAC]"), fundText("CDAC FUND")},
            {fundText("SINDA"), fundText("[SINDA]"), fundText("SINDA FUND")},
            {fundText("EUCF"), fundText("[EUCF]"), fundText("EUCF FUND")},
            {p.mosqueCategory, fundText("[MOSQ]"), fundText("MOSQ FUND")},
            {fundText("UNION"), fundText("[UNION]"), QString()},
            {fundText("UNI"), fundText("[UNION]"), QString()}};
}

// Compares the codes as numbers, since as text "9" would sort above "10". Codes "1", "9", "10" and
// "A" give "11": the unreadable one is skipped and gaps are not refilled. A category without rows
// starts at "1".
QString NextFundCode(db::Database& db, const QString& table, const QString& category)
{
    // The table name is one of the two fund tables, never outside input.
    db::Query q(db, fundText("SELECT CODE FROM %1 WHERE CAT = :C").arg(table));
    q.bind(fundText("C"), category);
    qint64 highest = 0;
    for (q.open(); !q.eof(); q.next()) {
        bool ok = false;
        const qint64 n = q.text(fundText("CODE")).trimmed().toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return QString::number(highest + 1);
}

FundRowRules::FundRowRules(db::Database& db, QString table, FundView view, QString userId)
    : db_(db), table_(std::move(table)), view_(std::move(view)), userId_(std::move(userId))
{
}

void FundRowRules::newRecord(db::Table& row)
{
    // A row shows in its grid only under the grid's category, and the key
    // CAT;CODE is unique: an empty code would clash with the next new row.
    row.setValue(fundText("CAT"), view_.category);
    row.setValue(fundText("CODE"), NextFundCode(db_, table_, view_.category));
}

// Covers a key that was blanked after newRecord filled it. A code the user typed is left alone.
void FundRowRules::beforePost(db::Table& row)
{
    if (row.text(fundText("CAT")).trimmed().isEmpty())
        row.setValue(fundText("CAT"), view_.category);
    if (row.text(fundText("CODE")).trimmed().isEmpty())
        row.setValue(fundText("CODE"), NextFundCode(db_, table_, view_.category));
}

void FundRowRules::afterPost(db::Table&, const QList<ui::FieldChange>& changes, bool)
{
    auditFundChanges(db_, userId_, view_.tag, changes);
}

SdlRules::SdlRules(db::Database& db, QString userId) : db_(db), userId_(std::move(userId)) {}

void SdlRules::afterPost(db::Table&, const QList<ui::FieldChange>& changes, bool)
{
    auditFundChanges(db_, userId_, fundText("[SDL]"), changes);
}

FundTableEditor::FundTableEditor(ModuleContext& ctx)
    : ctx_(ctx)
    , period_(FundTableForPeriod(ctx.period(), ctx.year()))
    , writable_(ctx.mayWrite(menuRight()))
    , sdl_(ctx.db, ctx.userId())
{
    // One rules object per view, in view order, which rulesOf relies on.
    for (const FundView& v : views())
        rules_.push_back(std::make_unique<FundRowRules>(ctx_.db, period_.table, v, ctx_.userId()));
}

FundRowRules& FundTableEditor::rulesOf(const QString& category)
{
    const QList<FundView> all = views();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).category == category)
            return *rules_[size_t(i)];
    // An unknown category is an error rather than a null result, so callers can use the reference
    // directly.
    throw Error(fundText("No fund grid for category ") + category);
}

bool FundTableEditor::inSdlWindow() const
{
    // Periods are year and month in one number, so both ends count: 200810 and 200812 are inside,
    // 200809 and 200901 outside.
    return ctx_.period() >= 200810 && ctx_.period() <= 200812;
}

void FundTableEditor::seedUnionRows(const QString& category)
{
    db::Database& db = ctx_.db;
    // One existing row is enough to skip the seeding, so a list the user has shortened is not
    // topped up; a category emptied completely gets its eight rows again at the next writable
    // open.
    if (db::Query::scalar(db, fundText("SELECT COUNT(*) FROM %1 WHERE CAT = :C").arg(period_.table),
                          {{fundText("C"), category}})
            .asInt()
        > 0)
        return;
    // All eight rows and their log entries share one commit. A partial set would pass the count
    // test above next time and stay incomplete.
    db::Transaction tx(db);
    db::Table t(db, period_.table);
    t.open();
    for (int code = 1; code <= 8; ++code) {
        t.append();
        t.setValue(fundText("CAT"), category);
        t.setValue(fundText("CODE"), QString::number(code));
        t.post();
        // Starts from a blank record so that the category and code are logged as newly set values.
        common::EditedRecord record = common::EditedRecord::blank(db, period_.table);
        record.set(fundText("CAT"), category);
        record.set(fundText("CODE"), QString::number(code));
        LogFieldChanges(db, record, {ctx_.userId(), fundText("EDIT"), fundText("[UNION]"), QString(), fundText("FUND")});
    }
    tx.commit();
}

void FundTableEditor::setSdl(Money cap, Money percent)
{
    db::Database& db = ctx_.db;
    db::Transaction tx(db);
    db::Table t(db, fundText("PAYPARA1"));
    t.setIndex(fundText("YEAR"));
    t.open();
    // A missing year or a zero cap means there is nothing to adjust, and the function returns
    // before any change or log entry.
    if (!t.findKey({period_.sdlYear}) || t.money(fundText("SDF_MAX")).isZero())
        return;
    t.edit();
    // Captured before the first setValue, so the record still has the old figures to log against
    // the new ones.
    common::EditedRecord record = common::EditedRecord::capture(db, t);
    t.setValue(fundText("SDF_MAX"), cap);
    record.set(fundText("SDF_MAX"), cap);
    // A zero percentage stays zero. With 2000 and 1 in the row, opening in 200811 writes 4500 and
    // 0.25; with 2000 and 0 just the cap changes.
    if (!t.money(fundText("SDF")).isZero()) {
        t.setValue(fundText("SDF"), percent);
        record.set(fundText("SDF"), percent);
    }
    t.post();
    LogFieldChanges(db, record, {ctx_.userId(), fundText("EDIT"), fundText("[SDL]"), QString(), fundText("FUND")});
    tx.commit();
}

bool FundTableEditor::open()
{
    // Runs before the year check, so union rows may be seeded even when open() then returns false.
    if (writable_) {
        seedUnionRows(fundText("UNION"));
        seedUnionRows(fundText("UNI"));
    }
    // Kept in a member because close() must know whether there was a row to adjust.
    hasSdlRow_ = !db::Query::scalar(ctx_.db, fundText("SELECT RID FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                    {{fundText("Y"), period_.sdlYear}})
                       .isNull();
    if (!hasSdlRow_) {
        ctx_.prompt.info(fundText("Database Year not defined !"));
        return false;
    }
    // Comes last, once the year's row is known to exist.
    if (writable_ && inSdlWindow())
        setSdl(kSdlOpenCap, kSdlOpenPercent);
    return true;
}

void FundTableEditor::close()
{
    // Mirrors the conditions in open(). The figures are the fixed closing constants, not values
    // remembered from before, so an adjusted row ends at 2000 and 1 whatever was typed meanwhile,
    // zeros excepted.
    if (writable_ && hasSdlRow_ && inSdlWindow())
        setSdl(kSdlCloseCap, kSdlClosePercent);
}

} // namespace velto::module
