#pragma once
// The action audit trail: the `AUDITDET` lines of a range of users, dates
// and employees with their `AUDITDTL` field rows, the printed report and its
// workbook export, the daily purge code and the purge itself.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

struct ActionAuditParams {
    QDate from, to;
    QString userFrom, userTo;
    QString empFrom, empTo;
    bool byEmployee = false;         // "Audited by Employee#"
    bool excludeLogin = false;       // "Exclude Login/Logout message?"
    bool orderByDateTime = false;    // "Order By" "Datetime" (AUDIT/AUDIT setting)
    QDateTime printedAt;             // invalid: now
};

struct ActionLine {
    qint64 trnNo = 0;
    QString userId;
    QDate date;
    QTime time;
    QString empCode;
    QString operation;
    QString period;
    QString cycle;
};

struct ActionDetail {
    QString field;
    QString oldValue;   // display copies, "*****" when the wage is hidden
    QString newValue;
};

class ActionAuditTrail {
public:
    // The lines are masked by the user's hide-wage mode and narrowed by his
    // query profile; a purge writes its own action line for the user and
    // period.
    ActionAuditTrail(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                     const common::FilterContext& filters, ui::Prompt& prompt);

    // The listing; "Invalid Date Range " when the dates are reversed.
    QList<ActionLine> list(const ActionAuditParams& p);
    // The field rows shown for a listed line.
    QList<ActionDetail> details(const ActionLine& line, bool byEmployee);

    // The printed report (never the lines of "Admin").
    report::PreparedReport preview(const ActionAuditParams& p);
    // The rows the report would print, as a workbook.
    void exportWorkbook(const ActionAuditParams& p, const QString& path);

    // The day's purge code, formed from the date and the installation's
    // purge word; it changes every day.
    static QString purgeCode(QDate day, const QString& word);
    static bool authorised(const QString& typed, QDate day, const QString& word);

    // Deletes exactly the lines the listing of p shows, with all their field
    // rows, after both questions and a check of the delete right on the
    // screen's menu key; writes an action line of its own. Returns the
    // number of lines deleted (0 when a question was answered No).
    int purge(const ActionAuditParams& p, const QString& guardMenuKey);

private:
    QList<QList<db::Value>> reportRows(const ActionAuditParams& p);

    db::Database& db_;
    common::UserContext user_;
    common::PeriodContext period_;
    common::FilterContext filters_;
    ui::Prompt& prompt_;
};

} // namespace velto::shell
