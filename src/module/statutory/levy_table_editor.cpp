/*
 * Serves the foreign worker levy editor: settles the levy year from the login period, finds out
 * once whether FW_LEVY has the tax-withheld column, and builds the row rules from both. Those
 * rules fill and check the editor's rows, while addPublishedRates writes the rates compiled into
 * the program through its own table cursor and sets the same columns itself. The rate text is
 * parsed on first use and kept for the life of the process.
 */
#include "module/statutory/levy_table_editor.h"

#include "dbupgrade/levy_rates.h"
#include "module/module_context.h"
#include "module/statutory/rate_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::module {

namespace {

QString levyText(const char* s) { return QString::fromLatin1(s); }

const char kPublishedRates[] =
#include "module/statutory/levy_table_editor_rates.csv.inc"
    ;

} // namespace

bool TableHasField(db::Database& db, const QString& table, const QString& field)
{
    return db.columnExists(table, field);
}

QString LevyWorkingYear(qint64 period, int loginYear)
{
    // Login period 200803 gives "2009" whatever the login year; 200506 with login year 2005 falls
    // in no range and stays "2005".
    return QString::number(WorkingYear(RateTable::ForeignWorkerLevy, period, loginYear));
}

LevyRowRules::LevyRowRules(QString year, bool taxWithheld) : year_(std::move(year)), taxWithheld_(taxWithheld) {}

void LevyRowRules::newRecord(db::Table& row)
{
    row.setValue(levyText("CATEGORY"), levyText("FWL"));
    row.setValue(levyText("YEAR"), year_);
}

void LevyRowRules::beforePost(db::Table& row)
{
    const QString part = row.text(levyText("PERIOD_PART")).trimmed();
    if (part != QLatin1String("1") && part != QLatin1String("2"))
        throw InputError(levyText("Please define the value 1 for first half or 2 for secong half!"));
    if (taxWithheld_) {
        const QString flag = row.text(levyText("IS_TAXWH")).trimmed();
        if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
            throw InputError(levyText("Valid value must be either Y or N."));
    }
}

const QList<PublishedLevyRate>& PublishedLevyRates()
{
    // A bad line throws out of the initialiser, so the list stays unset and the next call parses
    // again.
    static const QList<PublishedLevyRate> rates = [] {
        QList<PublishedLevyRate> out;
        for (const QString& line : QString::fromUtf8(kPublishedRates).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() != 5)
                throw Error(levyText("Levy rates: bad line ") + line);
            // The text keeps the amount fourth and the description last, while the struct wants
            // the description before the amount, hence f[4] ahead of f[3].
            out.append({f[0], f[1], f[2], f[4], Money::parseOrThrow(f[3])});
        }
        return out;
    }();
    return rates;
}

// The member order matters: year_ and taxWithheld_ are declared before rules_, which is built from
// them.
LevyTableEditor::LevyTableEditor(ModuleContext& ctx)
    : ctx_(ctx)
    , year_(LevyWorkingYear(ctx.period(), ctx.year()))
    , taxWithheld_(TableHasField(ctx.db, levyText("FW_LEVY"), levyText("IS_TAXWH")))
    , writable_(ctx.mayWrite(menuRight()))
    , rules_(year_, taxWithheld_)
{
}

int LevyTableEditor::addPublishedRates()
{
    if (!writable_)
        return 0;
    db::Database& db = ctx_.db;
    db::Query find(db, levyText("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = :Y AND [CLASS] = :C AND CATEGORY = 'FWL' "
                                "AND PERIOD_PART = :P"));
    int added = 0;
    // One commit after the loop covers all added rows; an exception on the way leaves before it is
    // reached.
    db::Transaction tx(db);
    // Through the cursor: a description longer than the company's column is
    // cut to its width.
    db::Table t(db, levyText("FW_LEVY"));
    t.open();
    for (const PublishedLevyRate& r : PublishedLevyRates()) {
        if (r.year != year_)
            continue;
        // Only the key is looked up, so a company's own row with other amounts still counts as
        // present.
        find.bind(levyText("Y"), r.year).bind(levyText("C"), r.levyClass).bind(levyText("P"), r.part);
        find.open();
        const bool present = find.value(0).asInt() > 0;
        find.close();
        if (present)
            continue;
        t.append();
        t.setValue(levyText("YEAR"), r.year);
        t.setValue(levyText("CLASS"), r.levyClass);
        t.setValue(levyText("CATEGORY"), levyText("FWL"));
        t.setValue(levyText("PERIOD_PART"), r.part);
        t.setValue(levyText("DESC"), r.description);
        t.setValue(levyText("MAX_PER_MTH"), r.monthly);
        t.setValue(levyText("DAILY_RATE"), dbupgrade::ComputeFwLevyDailyRate(r.monthly));
        // The column is set only where it exists; "N" is one of the two values beforePost accepts.
        if (taxWithheld_)
            t.setValue(levyText("IS_TAXWH"), levyText("N"));
        t.post();
        ++added;
    }
    tx.commit();
    return added;
}

QString LevyTableEditor::deleteQuestion(const QString& levyClass)
{
    return levyText("Delete Levy code ") + levyClass;
}

} // namespace velto::module
