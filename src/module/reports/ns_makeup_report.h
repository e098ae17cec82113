#pragma once
// The national-service make-up pay report of the login month: for each
// male employee of a range of numbers with approved NS leave starting in
// the month, the civilian income loss of the NS days, as the pay run's own
// computation (payrules::TNSP) works it out into the user's P_HIST1 work
// rows, one page per employee.

#include "module/library_employees.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::module {

struct ModuleContext;

class NsMakeUpPayReport {
public:
    explicit NsMakeUpPayReport(ModuleContext& ctx);

    // The login month: its first and last day, and "YYYYMM".
    QDate fromDate() const { return from_; }
    QDate toDate() const { return to_; }
    const QString& periodText() const { return period_; }

    // The employees in employment during the login year, by number.
    QList<LibraryEmployee> employees() const;

    // Replaces the user's work rows by those of the applications of the
    // employees from `first` to `last` (numbers compared as texts, both
    // counted) and returns the report over them. Nothing is kept and
    // nothing returned when the user stops the run; an employee whose
    // calendar has no working days in the month stops it with an error.
    std::optional<report::PreparedReport> PrintNspReport(const QString& first, const QString& last);

    // The report's layout (rows not included).
    report::Report layout() const;

private:
    ModuleContext& ctx_;
    QDate from_, to_;
    QString period_;
};

} // namespace velto::module
