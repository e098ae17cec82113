#pragma once
// The field-change audit report: the `USERAUDIT` rows of a range of users,
// dates and employees for one kind of change, the user-profile report, and
// the consolidated report of field changes and actions through the shared
// work table `USERAUDIT_RPT`.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::shell {

struct Variants;

struct AuditOption {
    QString text;    // shown in the list
    QString value;   // "", "L", "A", ... "T"
    bool employeeRange() const;
};

// The options in list order; the customer-dependent ones by the sixth
// customer code and the CONSOLEREPORT/CONSOLEREPORT setting.
QList<AuditOption> fieldChangeAuditOptions(const Variants& variants, const QString& consoleReportSetting);

struct FieldChangeAuditParams {
    QDate from, to;
    QString userFrom, userTo;
    QString empFrom, empTo;
    AuditOption option;
    bool userProfileMode = false;          // "PASSWORD" mode
    QString companyWindowName;             // shown in brackets when CustomId6 is "AUDIT"
    QDateTime printedAt;                   // invalid: now
};

class FieldChangeAudit {
public:
    // The rows are the user's, masked by his hide-wage mode and narrowed by
    // his query profile; the customer chooses the report's heading.
    FieldChangeAudit(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                     const common::FilterContext& filters, const common::CustomerProfile& customer,
                     ui::Progress& progress);

    // The report the preview shows for the parameters.
    report::PreparedReport preview(const FieldChangeAuditParams& params);
    // Replaces the user's rows of USERAUDIT_RPT by the consolidated
    // rows of the parameters (groups 10, 30, 88, 99).
    void buildConsolidated(const FieldChangeAuditParams& params);

private:
    report::PreparedReport changeReport(const FieldChangeAuditParams& p, const QString& sql, bool employeeRange,
                                        bool visibilityFilter, bool masked);
    report::Report layout(const FieldChangeAuditParams& p, bool userProfile) const;

    db::Database& db_;
    common::UserContext user_;
    common::PeriodContext period_;
    common::FilterContext filters_;
    common::CustomerProfile customer_;
    ui::Progress& progress_;
};

// The choices of the report's user and employee ranges, in order.
QStringList AuditUserIds(db::Database& db);
QStringList AuditEmployeeNos(db::Database& db);

} // namespace velto::shell
