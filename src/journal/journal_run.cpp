#include "journal/journal_run.h"
#include "journal/pay_period_run.h"

namespace velto::journal {

namespace payperiod {

JournalResult PayPeriodRun::run()
{
    readOptions();
    makeWriters();
    readPayRecords();
    readPayItems();
    readBanks();
    readCostCentres();
    readPseudoItems();
    readClaims();

    if (!opt_.detailOn() && checkPayItemSetup() && !ctx_.variants.unmappedItemsDoNotStop)
        return result(false, true);
    store_.removeIf([](const JournalLine& l) { return l.side() == QLatin1String("X"); });

    if (glFileDriver_) {
        // The part below a dollar of the period's SDF, given up by the
        // first SDF posting.
        Money sdf;
        for (const EmployeeRow& e : employees_)
            sdf += e.sumAt(kSumSdf);
        glFileState_.sdfRemainder = SdfRemainder(sdf);
    }
    const bool aborted = postEmployees();
    if (reference_)
        reference_->appendLinesTo(store_);
    if (manualGl_)
        manualGl_->post(setup_, ctx_.year, ctx_.month, store_);
    if (aborted)
        return result(true, false);
    completeLines();
    JournalResult r = result(false, false);
    // Written after the summary journal, which would replace it.
    if (ctx_.variants.templateJournal)
        BuildTemplateJournal(db_, ctx_.userId(), ctx_.year, ctx_.month);
    return r;
}

// The employees in turn, each posted whole, the user free to quit between
// two of them.
bool PayPeriodRun::postEmployees()
{
    bool aborted = false;
    progress_.start(int(employees_.size()), QStringLiteral("Process GL"));
    QString previous;
    for (EmployeeRow& e : employees_) {
        progress_.setText(QStringLiteral("Process Employee #") + previous);
        if (!progress_.step() && prompt_.confirm(QStringLiteral("Quit Process Function ?"))) {
            aborted = true;
            break;
        }
        progress_.setText(QStringLiteral("Process Employee: ") + e.empCode);
        if (manualGl_ && manualGl_->has(e.empCode))
            continue;
        postEmployee(e);
        if (glFileDriver_)
            progress_.setText((glFileDriver_->classified() && !ctx_.variants.glFileItemProgressText
                                   ? QStringLiteral("Process GLFile1 Employee #")
                                   : QStringLiteral("Process GLFile Employee #"))
                              + e.empCode);
        previous = e.empCode;
    }
    progress_.end();
    return aborted;
}

} // namespace payperiod

JournalResult ReadJournal(db::Database& db, const QString& userId)
{
    JournalResult r;
    db::Query q(db, QStringLiteral(
        "SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, CHAR3, CHAR4, CHAR5, CHAR6, GLLINE, DEPARTMENT, "
        "DESCR, EMPCODE, AMOUNT, DEBIT, CREDIT, POSTINGKEY FROM GLCOST WHERE USERID = :USERID "
        "ORDER BY DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, GLLINE, DEPARTMENT, ID"));
    q.bind(QStringLiteral("USERID"), userId);
    for (q.open(); !q.eof(); q.next()) {
        JournalLine l;
        l.key = {q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                 q.value(4).asString(), q.value(9).asString(), q.value(10).asString()};
        l.char3 = q.value(5).asString();
        l.char4 = q.value(6).asString();
        l.char5 = q.value(7).asString();
        l.char6 = q.value(8).asString();
        l.description = q.value(11).asString();
        l.empCode = q.value(12).asString();
        l.amount = q.value(13).asMoney();
        l.debit = q.value(14).asMoney();
        l.credit = q.value(15).asMoney();
        l.postingKey = q.value(16).asString();
        if (l.side() == QLatin1String("X"))
            r.unmappedItems = true;
        r.debit += l.debit;
        r.credit += l.credit;
        r.lines.push_back(std::move(l));
    }
    db::Query log(db, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID ORDER BY RID"));
    log.bind(QStringLiteral("USERID"), userId);
    for (log.open(); !log.eof(); log.next())
        r.errors << log.value(0).asString();
    return r;
}

JournalResult RunPayPeriodJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    if (!ctx.db)
        throw velto::Error(QStringLiteral("The journal has no company database."));
    payperiod::PayPeriodRun run(ctx, prompt, progress);
    return run.run();
}

} // namespace velto::journal
