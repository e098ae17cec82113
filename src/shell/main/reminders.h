#pragma once
// The free-text reminders of a user: twelve rows per user in `REMINDER`,
// one per calendar month, and the reminders that apply to a period.

#include <QString>
#include <QStringList>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::report {
struct PreparedReport;
}

namespace velto::shell {

struct Reminder {
    QString month;          // "01".."12"
    QString description;
    QString enable;         // "Y"/"N"
    QString recurring;      // "Y"/"N"
    QString yearEnable;     // "YYYY"
};

// Appends the twelve rows "01".."12" for a user who has none; returns
// whether it did.
bool EnsureUserReminders(db::Database& db, const QString& userId);
// The user's rows by month.
std::vector<Reminder> LoadReminders(db::Database& db, const QString& userId);
// Stores one row; when the enable mark changed from what was stored, the
// year of enabling becomes the session's year.
void SaveReminder(db::Database& db, const QString& userId, const Reminder& r, const QString& periodYear);

// What the preview prints for the period "YYYYMM": the enabled reminders of
// the period's month (of every user) that recur, or that were enabled in
// the period's year. No rows: nothing is printed.
struct ReminderReport {
    QString heading = QStringLiteral("Report Reminder");
    QString userId;
    QString period;
    QStringList descriptions;
};
ReminderReport RemindersForPeriod(db::Database& db, const QString& userId, const QString& period);

// The printed reminders: heading, user and period at the top of each page,
// one word-wrapped description per reminder; letter paper with 6.35 mm
// margins, previewed at 100 %.
report::PreparedReport ReminderDocument(const ReminderReport& r);

} // namespace velto::shell
