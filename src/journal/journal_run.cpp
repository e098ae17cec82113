#include "journal/journal_run.h"

#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::journal {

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

JournalResult RunPayPeriodJournal(const JournalRunContext&, ui::Prompt&, ui::Progress&)
{
    // Replaced by the engine on the next change of this file.
    throw velto::Error(QStringLiteral("The pay-period journal is not available yet."));
}

} // namespace velto::journal
