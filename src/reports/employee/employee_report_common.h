#pragma once
// What the employee reports (profile, allowance detail, quick list) share:
// the employees a user may pick in their range boxes, the logon's employee
// conditions their queries append, the pay-group dates of the login year
// that leave out employees gone before the year, and the small value texts
// ("YES"/"NO", code descriptions).

#include "common/sql/sql_filter.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports {

struct ReportSession;

// The login employee filter, then the current query filter, each as the
// logon built it (bound values only), beginning " and" where not empty.
common::SqlFilter EmployeeReportConditions(const ReportSession& session);

// One employee as the range boxes offer it.
struct EmployeeChoice {
    QString empNo;
    QString name;
    QString newIc;
};

// The first and the last day of the login year's pay periods of each pay
// group (January's START_DATE, December's END_DATE), read once.
class PayGroupYear {
public:
    PayGroupYear(db::Database& db, const QString& year);
    // January's start; 1 January of the year when the group has no row.
    QDate start(const QString& payGroup) const;
    // December's end; 31 December of the year when the group has no row.
    QDate end(const QString& payGroup) const;
    // Whether the group has a January row at all.
    bool hasJanuary(const QString& payGroup) const { return starts_.contains(payGroup); }
    // Left out of the year's lists: paid last before the year began, or
    // hired after it ended.
    bool outsideYear(const QString& payGroup, const QDate& lastPayment, const QDate& hired) const;

private:
    int year_;
    QHash<QString, QDate> starts_, ends_;
};

// The employees the user may see (the user's EMPSERV rows and the logon's
// employee conditions) and that were not gone before the login year,
// ordered by EMP_NO, EMP_NAME or NEW_IC (anything else raises InputError).
QList<EmployeeChoice> VisibleEmployees(db::Database& db, const ReportSession& session, const QString& orderColumn);

// "YES" for "T" or "Y", else "NO".
QString YesNoText(const QString& flag);

// The descriptions of the CODE table, read once.
class CodeTexts {
public:
    explicit CodeTexts(db::Database& db);
    // The description; empty when the category has no such code.
    QString desc(const QString& category, const QString& code) const;
    // The description, or the code itself when there is none.
    QString descOrCode(const QString& category, const QString& code) const;
    bool has(const QString& category, const QString& code) const;

private:
    QHash<QString, QString> desc_;
};

} // namespace velto::reports
