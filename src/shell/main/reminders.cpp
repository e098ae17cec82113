/*
 * Keeps each user's monthly reminder rows and turns those due in a period into a printable
 * document. EnsureUserReminders creates the rows, which SaveReminder relies on because it only
 * edits existing ones. RemindersForPeriod collects the texts for a period, and ReminderDocument
 * lays them out without touching the database. Months are matched as two-digit texts throughout.
 */
#include "shell/main/reminders.h"

#include "platform/report/report.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::shell {

bool EnsureUserReminders(db::Database& db, const QString& userId)
{
    // One existing row is enough to return here; a partly filled set is not completed.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM REMINDER WHERE USERID = :U"),
                          {{QStringLiteral("U"), userId}})
            .asInt()
        > 0)
        return false;
    // The rows are committed together after the twelfth post.
    db::Transaction tx(db);
    db::Table t(db, QStringLiteral("REMINDER"));
    t.open();
    for (int m = 1; m <= 12; ++m) {
        t.append();
        t.setValue(QStringLiteral("USERID"), userId);
        // Zero-padded, so 3 becomes "03": this matches the month cut from a "YYYYMM" period and
        // makes text order equal calendar order.
        t.setValue(QStringLiteral("PERIOD_MONTH"), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        t.post();
    }
    tx.commit();
    return true;
}

std::vector<Reminder> LoadReminders(db::Database& db, const QString& userId)
{
    std::vector<Reminder> out;
    db::Query q(db, QStringLiteral("SELECT PERIOD_MONTH, DESCRIPTION, ENABLE, RECURRING, YEAR_ENABLE FROM REMINDER "
                                   "WHERE USERID = :U ORDER BY PERIOD_MONTH"));
    q.bind(QStringLiteral("U"), userId);
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.text(QStringLiteral("PERIOD_MONTH")), q.text(QStringLiteral("DESCRIPTION")),
                       q.text(QStringLiteral("ENABLE")), q.text(QStringLiteral("RECURRING")),
                       q.text(QStringLiteral("YEAR_ENABLE"))});
    return out;
}

void SaveReminder(db::Database& db, const QString& userId, const Reminder& r, const QString& periodYear)
{
    db::Table t(db, QStringLiteral("REMINDER"));
    t.setIndex(QStringLiteral("PRIMARY"));
    t.open();
    // A user or month without a row is left alone: nothing is inserted and the caller is not told.
    if (!t.findKey({db::Value(userId), db::Value(r.month)}))
        return;
    // Read before the edit overwrites it, since the year rule below compares old and new marks.
    const QString storedEnable = t.text(QStringLiteral("ENABLE"));
    t.edit();
    t.setValue(QStringLiteral("DESCRIPTION"), r.description);
    t.setValue(QStringLiteral("ENABLE"), r.enable);
    t.setValue(QStringLiteral("RECURRING"), r.recurring);
    // Changing only the description or the recurring mark keeps the stored year, and a change from
    // "Y" to "N" writes the year too.
    if (r.enable != storedEnable)
        t.setValue(QStringLiteral("YEAR_ENABLE"), periodYear);
    t.post();
}

ReminderReport RemindersForPeriod(db::Database& db, const QString& userId, const QString& period)
{
    ReminderReport r;
    // The user id only goes into the printed header; the query does not filter by it.
    r.userId = userId;
    r.period = period;
    db::Query q(db, QStringLiteral("SELECT DESCRIPTION FROM REMINDER WHERE PERIOD_MONTH=:PERIOD_MONTH AND "
                                   "((ENABLE=:ENABLE AND YEAR_ENABLE=:YEAR_ENABLE) OR (ENABLE=:ENABLE AND "
                                   "RECURRING=:RECURRING)) ORDER BY USERID, PERIOD_MONTH"));
    // For "202403" the month is "03" and the year "2024", so a non-recurring reminder enabled in
    // 2023 is left out.
    q.bind(QStringLiteral("PERIOD_MONTH"), period.mid(4, 2));
    q.bind(QStringLiteral("ENABLE"), QStringLiteral("Y"));
    q.bind(QStringLiteral("YEAR_ENABLE"), period.left(4));
    q.bind(QStringLiteral("RECURRING"), QStringLiteral("Y"));
    for (q.open(); !q.eof(); q.next())
        r.descriptions << q.text(QStringLiteral("DESCRIPTION"));
    return r;
}

report::PreparedReport ReminderDocument(const ReminderReport& r)
{
    report::Report rep;
    rep.name = r.heading;
    rep.caption = r.heading;
    rep.page.paper = report::Paper::Letter;
    rep.page.marginLeft = rep.page.marginTop = rep.page.marginRight = rep.page.marginBottom = 6.35;
    rep.previewZoom = 1.0;
    // The printable width: portrait Letter is 215.9 mm wide, less two margins of 6.35 mm gives
    // 203.2 mm.
    const double width = rep.page.sizeMm().width() - 2 * 6.35;

    rep.pageHeader.height = 24;
    report::Element& heading = rep.pageHeader.text(r.heading, QRectF(0, 0, width, 8), report::Align::Centre);
    heading.font.points = 14;
    heading.font.bold = true;
    heading.name = QStringLiteral("heading");
    rep.pageHeader.text(QStringLiteral("User Id:"), QRectF(0, 10, 20, 5));
    rep.pageHeader.text(r.userId, QRectF(22, 10, 40, 5)).name = QStringLiteral("userId");
    rep.pageHeader.text(QStringLiteral("Period:"), QRectF(0, 16, 20, 5));
    rep.pageHeader.text(r.period, QRectF(22, 16, 40, 5)).name = QStringLiteral("period");
    rep.pageHeader.add(report::ElementKind::Line, QRectF(0, 23, width, 0));

    rep.detail.height = 7;
    report::Element& text = rep.detail.add(report::ElementKind::Memo, QRectF(0, 1, width, 5));
    text.field = QStringLiteral("DESCRIPTION");
    text.stretch = true;
    text.name = QStringLiteral("description");

    // The layout is moved away here, so every element must be set up before this line. The single
    // column name must match the field of the memo element.
    report::PreparedReport prepared(std::move(rep), {QStringLiteral("DESCRIPTION")});
    for (const QString& d : r.descriptions)
        prepared.add({d});
    return prepared;
}

} // namespace velto::shell
