/*
 * Runs a list of named upgrade steps in order on a company database and reports which ran and
 * which changed something. RunLogonUpgrade packs its arguments into an UpgradeContext that every
 * step receives, and run first compares the VERSION marker with the program's version. A newer
 * database or a step that throws ends the run with an exception, so the caller gets a report only
 * when every step has finished.
 */
#include "dbupgrade/upgrade_chain.h"

#include "dbupgrade/schema_primitives.h"
#include "platform/db/database.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::dbupgrade {

void UpgradeChain::append(UpgradeStep step)
{
    steps_.push_back(std::move(step));
}

void UpgradeChain::insertBefore(const QString& existing, UpgradeStep step)
{
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->name == existing) {
            // Inserting invalidates the iterators, so the loop must end here. With equal names,
            // the step goes before the first.
            steps_.insert(it, std::move(step));
            return;
        }
    }
    throw Error(QStringLiteral("No upgrade step %1").arg(existing));
}

QStringList UpgradeChain::stepNames() const
{
    QStringList r;
    for (const UpgradeStep& s : steps_) r << s.name;
    return r;
}

UpgradeChain UpgradeChain::standard()
{
    // Builds the one-element list for a step's closing marker: "VERSION" gives "VERSION-END".
    auto end = [](const char* name) { return QStringList{QString::fromLatin1(name) + QStringLiteral("-END")}; };
    UpgradeChain c;
    c.append({QStringLiteral("UpgradeDbVersion"), UpgradeDbVersion, {QStringLiteral("DBVERSION-INT")},
              {QStringLiteral("DBVERSION-END"), QStringLiteral("DBVERSION-END")}});
    c.append({QStringLiteral("DoMINOR_VERSION"), DoMINOR_VERSION, {}, end("DoMINOR_VERSION")});
    c.append({QStringLiteral("UPDATE_201707"), UPDATE_201707, {}, end("UPDATE_201707")});
    c.append({QStringLiteral("UPDATE_201709"), UPDATE_201709, {}, end("UPDATE_201709")});
    c.append({QStringLiteral("UPDATE_CRYTOGRAPH"), UPDATE_CRYTOGRAPH, {}, end("UPDATE_CRYTOGRAPH")});
    c.append({QStringLiteral("YearEndCR2018Update"), YearEndCR2018Update, {}, end("YearEndCR2018Update")});
    // Kept last: run stops at the first step that throws, so this one is reached only after all
    // the others have returned.
    c.append({QStringLiteral("VERSION"), UpdateVersionMarker, {}, end("VERSION")});
    return c;
}

UpgradeReport UpgradeChain::run(UpgradeContext& ctx) const
{
    // A newer program has been here: writing with this one would undo or
    // break what it did, so the logon stops before anything is written.
    if (ctx.db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("VERSION"))) {
        if (ctx.tableTrace) ctx.tableTrace(QStringLiteral("PAYPARA"), false, false);
        const Money v = ReadDatabaseVersion(ctx.db, QStringLiteral("VERSION"));
        if (ctx.tableTrace) ctx.tableTrace(QStringLiteral("PAYPARA"), true, false);
        // An equal version passes. With a program version of 9.78, a database at 9.78 goes on and
        // one at 9.79 is refused. A database without the VERSION column skips the test.
        if (v > ProgramDatabaseVersion())
            throw UpgradeRefused(QStringLiteral("Current database Version is ") + v.toString(2) + QStringLiteral(".")
                                 + QStringLiteral("\r\n")
                                 + QStringLiteral("Your program is 9.8.0 that is outdated. Latest version is required to runs the application.")
                                 + QStringLiteral("\r\n") + QStringLiteral("Thank you."));
    }
    UpgradeReport report;
    for (const UpgradeStep& step : steps_) {
        if (ctx.debug)
            for (const QString& m : step.markersBefore) ctx.prompt.info(m);
        bool changed = false;
        try {
            changed = step.run(ctx);
        } catch (const Error& e) {
            // Work of earlier steps is not rolled back here. Only a thrown Error counts as
            // failure: AlterTableField shows its errors and returns false, which does not stop the
            // chain unless the step throws.
            throw UpgradeStepFailed(step.name, e.message());
        }
        // Steps that found nothing to do are listed here as well; only the return value puts a
        // step into changed.
        report.ran << step.name;
        if (changed) report.changed << step.name;
        if (ctx.debug)
            for (const QString& m : step.markersAfter) ctx.prompt.info(m);
    }
    return report;
}

UpgradeReport RunLogonUpgrade(db::Database& company, const LogonUpgradeOptions& options, ui::Prompt& prompt,
                              ui::Progress& progress, const UpgradeChain& chain)
{
    // Filled by position, so the values must follow the order of the fields in UpgradeContext. The
    // context holds references to the database, prompt and progress window, which must outlive the
    // run.
    UpgradeContext ctx{company, prompt, progress, options.debug, options.passwordMethod, options.tableTrace,
                       options.passwordHashLimits};
    return chain.run(ctx);
}

bool AlterTableField(UpgradeContext& ctx, const QString& table, const QString& column, const QString& typeLetter,
                     const QString& size, bool encryptedTable, const QString& contextText1,
                     const QString& contextText2, const QString& errorId)
{
    return AlterTableField(ctx.tableTrace, ctx.db, ctx.prompt, table, column, typeLetter, size, encryptedTable,
                           contextText1, contextText2, errorId);
}

} // namespace velto::dbupgrade
