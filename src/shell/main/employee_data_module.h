#pragma once
// The shared employee data of report dialogs and selection forms: the
// employees the user may see in the period's year, the codes of one
// category, and the year filter that those lists apply.

#include "common/session/session_context.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::shell {

struct ModuleEmployee {
    QString empNo;
    QString name;
    QString payGroup;
    QDate hiredDate;
    QDate lastPaymentDate;
    QDate terminationDate;
};

class TDataModuleEmp {
public:
    // Opens the employee list (the user's query-profile list when the user
    // has one, else every employee) and the pay-group periods, with the
    // progress window's texts when one is given. The user's list is his
    // query profile's (the filters); the year is the period's.
    TDataModuleEmp(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                   const common::FilterContext& filters, ui::Progress* progress = nullptr);

    // The employees that pass the year filter, in the list's order.
    const std::vector<ModuleEmployee>& employees() const { return visible_; }
    // Re-sorts the query-profile list by "EMP_NO" or "EMP_NAME"; without a
    // profile the list stays as it is. Any other column is refused.
    void SortEmployees(const QString& column);
    // The two-year list of a report whose periods span two years: it also
    // lists the employees last paid during the year before the period's.
    void setTwoYears(bool on);
    bool twoYears() const { return twoYears_; }

    // The employee year filter: rejects an employee whose last payment date
    // lies before the year's start (the pay group's January period start,
    // else 1 January; with widenYear 1 January of the year before).
    bool passesYearFilter(const QString& payGroup, const QDate& lastPayment, bool widenYear = false);
    QDate YearStartDate, YearEndDate;

    // Codes of one category (`CODE` rows), ordered by code.
    QString CodeCategory;
    QStringList codes() const;

private:
    void load(const QString& orderColumn);

    db::Database& db_;
    QString userId_;
    QString period_;
    common::SqlFilter queryProfile_;
    std::vector<ModuleEmployee> visible_;
    QString order_ = QStringLiteral("EMP_NO");
    bool twoYears_ = false;
    struct GroupYear {
        QDate start, end;
    };
    QHash<QString, GroupYear> groups_;
};

} // namespace velto::shell
