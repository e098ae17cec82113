#include "journal/journals/journal_frame.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::journal {

QString PayCodeHeaderField(const GlSetup& setup, LineStore& log, const QString& side, const QString& payCode,
                           const QString& field, const QString& category)
{
    const QString unresolved = payCode + QStringLiteral(" ERR");
    const QString missingBody = QStringLiteral("Unable to locate GLBODY. PAYCODE : ") + payCode + QStringLiteral(" DR/CR ") + side;
    const auto rows = setup.bodyByItem.constFind(payCode);
    const GlLineRow* line = nullptr;
    QString lineCode;
    bool found = false;
    if (rows != setup.bodyByItem.cend())
        for (const auto& [s, l] : rows.value())
            if (s == side) {
                lineCode = l;
                found = true;
                break;
            }
    if (found)
        line = setup.line(side, lineCode);
    if (!found || (field == QLatin1String("DESC") && !line)) {
        log.log(missingBody);
        return unresolved;
    }
    if (field == QLatin1String("DESC"))
        return line->desc;
    const GlHeaderRow* h = setup.header(side, category, lineCode);
    if (!h) {
        log.log(QStringLiteral("Unable to locate GLHEADER. PAYCODE : ") + payCode + QStringLiteral(" DR/CR ") + side);
        return unresolved;
    }
    return field == QLatin1String("ITEMTEXT") ? h->itemText : h->glCode;
}

void PayCodeLines::post(const QStringList& key, const QString& side, const QString& costCentre, const QString& glCode,
                        const QString& char1, const QString& lineText, const QString& glLine, const QString& empCode,
                        const QString& accountText, Money amount)
{
    const QString id = key.join(QChar(0x1f));
    int at = index_.value(id, -1);
    if (at < 0) {
        JournalLine l;
        l.key.side = side;
        l.key.costCentre = costCentre;
        l.key.account = glCode;
        l.key.char1 = char1;
        l.key.char2 = lineText;
        l.key.glLine = glLine;
        l.empCode = empCode;
        l.costCentreDescription = accountText;
        l.description = accountText;
        l.detail = lineText;
        at = store_.append(l);
        index_.insert(id, at);
    }
    store_.lines()[size_t(at)].amount += amount;
}

common::SqlFilter EmployeeConditions(const JournalRunContext& ctx)
{
    common::SqlFilter f = ctx.hideWageFilter;
    f.append(ctx.choices.employeeFilter);
    return f;
}

JournalResult FinishJournal(const JournalRunContext& ctx, const LineStore& store,
                            const std::function<void()>& alsoInTransaction)
{
    {
        db::Transaction t(*ctx.db);
        if (alsoInTransaction)
            alsoInTransaction();
        store.write(*ctx.db, ctx.userId());
        t.commit();
    }
    return ReadJournal(*ctx.db, ctx.userId());
}

JournalResult FinishContinuedJournal(const JournalRunContext& ctx, const LineStore& store)
{
    {
        db::Transaction t(*ctx.db);
        store.writeMore(*ctx.db, ctx.userId());
        t.commit();
    }
    return ReadJournal(*ctx.db, ctx.userId());
}

JournalResult RunKeepingLines(const JournalRunContext& ctx, LineStore& store,
                              const std::function<JournalResult()>& body, bool continued)
{
    try {
        return body();
    } catch (...) {
        if (continued)
            FinishContinuedJournal(ctx, store);
        else
            FinishJournal(ctx, store);
        throw;
    }
}

std::optional<Money> LeaveDailyRate(Money salary, double daysAWeek)
{
    if (!(daysAWeek > 0))
        return std::nullopt;
    return salary.mul(qint64(12)).div(daysAWeek * 52.0, 2);
}

QString MissingGlLine(const QString& glLine, const QString& side)
{
    return QStringLiteral("Unable to locate GL Line :  ") + glLine + QStringLiteral("  DR/CR : ") + side;
}

StatisticalFrame::StatisticalFrame(const JournalRunContext& ctx) : ctx_(ctx), setup_(*ctx.db, ctx.year) {}

void StatisticalFrame::post(const QString& side, const QString& glLine, const QString& desc, const QString& costCentre,
                            const QString& suffix, Money amount, const QString& lineName, const QString& tag,
                            const QString& missingLine)
{
    const GlLineRow* line = setup_.line(side, glLine);
    if (!line) {
        if (!missingLine.isEmpty())
            store.log(missingLine);
        return;
    }
    LookupContext lc{empCode, category, QString()};
    const GlHeaderRow* header = LocateGlHeaderLine(setup_, *line, lc, store);
    if (!header)
        return;
    const StatisticalWording wording = WordingOf(ctx_.variants, ctx_.year, ctx_.month);
    StatisticalPosting p{desc, costCentre, tag, side, header->glCode, lineName, suffix, empCode, ctx_.trialBalance(),
                         wording, wording.tagFromAccountControl ? costCentreDepartment(costCentre) : QString()};
    PostJournalLine(store, setup_, *line, p, amount, 2, numbering_);
}

QString StatisticalFrame::costCentreDepartment(const QString& costCentre)
{
    if (!departments_) {
        departments_.emplace();
        db::Query q(*ctx_.db, QStringLiteral("SELECT EMPCODE, COST_CENTRE, DEPARTMENT FROM COSTCTR WHERE PERIOD = :P"));
        q.bind(QStringLiteral("P"), ctx_.period);
        for (q.open(); !q.eof(); q.next())
            departments_->insert(q.value(0).asString() + QChar(0x1f) + q.value(1).asString(), q.value(2).asString());
    }
    return departments_->value(empCode + QChar(0x1f) + costCentre);
}

void StatisticalFrame::postPair(const QString& glLine, const QString& desc, const QString& costCentre,
                                const QString& suffix, Money amount, const QString& tag)
{
    for (const QString side : {QStringLiteral("D"), QStringLiteral("C")})
        post(side, glLine, desc, costCentre, suffix, amount, glLine, tag, MissingGlLine(glLine, side));
}

std::optional<Money> StatisticalFrame::dailyRate(Money salary, double daysAWeek)
{
    const std::optional<Money> rate = LeaveDailyRate(salary, daysAWeek);
    if (!rate)
        store.log(QStringLiteral("Employee : ") + empCode
                  + QStringLiteral(" has no working days a week (DAY_WORK_PERWEEK): his leave is not valued."));
    return rate;
}

HoursADay::HoursADay(db::Database& db, int year)
{
    db::Query q(db, QStringLiteral("SELECT PAY_GROUP, HOURWORK FROM PGRP_HDR WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), year);
    for (q.open(); !q.eof(); q.next())
        hours_.insert(q.value(0).asString(), q.value(1).asMoney());
}

} // namespace velto::journal
