#pragma once
// "USER ACCESS RIGHTS REPORT ": for a range of user ids each user's
// profile flags and every menu right he holds (PASSTBL) with its
// description (PASSDEF) and whether access, write and delete are granted.
// Only users with rights rows are printed. No password, nor anything made
// from one, is read.

#include "platform/report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct AccessUser {
    QString id, name;
};
// The user ids and names by id (the From and To lists).
QList<AccessUser> AccessReportUsers(db::Database& db);

// How the report prints a profile flag: "Hide Wage" reads "YES" for "T",
// " NO" for "F", "QUERY" for "C" and any other value as stored; the other
// flags "YES" for "T", else " NO".
QString HideWageFlagText(const QString& flag);
QString ProfileFlagText(const QString& flag);

struct AccessReportParams {
    QString fromId, toId;     // both included
    QString companyHeading;
    QDateTime printedAt;      // invalid: now
};
report::PreparedReport AccessRightsReport(db::Database& db, const AccessReportParams& p);

} // namespace velto::module
