/*
 * Loads the employees into memory and filters them by year in code, not in SQL. load() runs the
 * query, and passesYearFilter() judges each row by the period dates of its pay group, which are
 * read once per group and kept in groups_. A new sort column or a switch to the two-year list runs
 * load() again with the other setting unchanged. The latest filter call also leaves its range in
 * YearStartDate and YearEndDate.
 */
#include "shell/main/employee_data_module.h"

#include "common/sql/sql_filter.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::shell {

TDataModuleEmp::TDataModuleEmp(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                               const common::FilterContext& filters, ui::Progress* progress)
    : db_(db)
    , userId_(user.userId)
    , period_(period.editPeriod)
    , queryProfile_(filters.queryProfileFilter)
{
    if (progress) {
        progress->start(3, QStringLiteral("Opening file wwTableEmp in progress, please wait !"));
    }
    load(QStringLiteral("EMP_NO"));
    if (progress) {
        progress->step();
        progress->setText(QStringLiteral("Opening file wwTableCode in progress, please wait !"));
        progress->step();
        progress->end();
    }
}

void TDataModuleEmp::load(const QString& orderColumn)
{
    // Remembered so that setTwoYears() can reload in the same order. Without a query profile the
    // SQL sorts by EMP_NO whatever column is passed in.
    order_ = orderColumn;
    common::SqlFilter f;
    if (!queryProfile_.isEmpty()) {
        f = common::SqlFilter::constant(QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO,EMP_NAME,HIRED_DATE,TERMINATION_DATE,LAST_PAYMENT_DATE,PAY_GROUP "
            "FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO=EMPSERV.EMP_NO AND EMPSERV.USERID="));
        f.sql += f.addParam(userId_);
        f.appendText(QStringLiteral(" "));
        f.append(queryProfile_);
        f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.") + orderColumn);
    } else {
        f = common::SqlFilter::constant(QStringLiteral(
            "SELECT EMP_NO,EMP_NAME,HIRED_DATE,TERMINATION_DATE,LAST_PAYMENT_DATE,PAY_GROUP FROM EMPLOYEE "
            "ORDER BY EMP_NO"));
    }
    db::Query q(db_);
    f.applyTo(q);
    visible_.clear();
    for (q.open(); !q.eof(); q.next()) {
        ModuleEmployee e;
        e.empNo = q.text(QStringLiteral("EMP_NO"));
        e.name = q.text(QStringLiteral("EMP_NAME"));
        e.payGroup = q.text(QStringLiteral("PAY_GROUP"));
        e.hiredDate = q.date(QStringLiteral("HIRED_DATE"));
        e.lastPaymentDate = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        e.terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
        if (passesYearFilter(e.payGroup, e.lastPaymentDate, twoYears_))
            visible_.push_back(std::move(e));
    }
}

void TDataModuleEmp::SortEmployees(const QString& column)
{
    if (column != QLatin1String("EMP_NO") && column != QLatin1String("EMP_NAME"))
        throw velto::InputError(QStringLiteral("Employees can be sorted by EMP_NO or EMP_NAME only."));
    // Without a profile load() would ignore the column, so a reload could not change the order.
    if (queryProfile_.isEmpty())
        return;
    load(column);
}

void TDataModuleEmp::setTwoYears(bool on)
{
    if (on == twoYears_)
        return;
    twoYears_ = on;
    load(order_);
}

bool TDataModuleEmp::passesYearFilter(const QString& payGroup, const QDate& lastPayment, bool widenYear)
{
    const QString year = period_.left(4);
    auto it = groups_.find(payGroup);
    if (it == groups_.end()) {
        // Calendar-year defaults, replaced below by the start of the group's January period and
        // the end of its December period where those rows hold a valid date. A group without rows
        // is cached with the defaults, so it is not queried again, and later changes to PGRP_TRX
        // are not seen by this object.
        GroupYear g{QDate(year.toInt(), 1, 1), QDate(year.toInt(), 12, 31)};
        db::Query q(db_, QStringLiteral("SELECT PERIOD, START_DATE, END_DATE FROM PGRP_TRX "
                                        "WHERE PAY_GROUP = :G AND (PERIOD = :P1 OR PERIOD = :P12)"));
        q.bind(QStringLiteral("G"), payGroup);
        q.bind(QStringLiteral("P1"), year + QStringLiteral("01"));
        q.bind(QStringLiteral("P12"), year + QStringLiteral("12"));
        for (q.open(); !q.eof(); q.next()) {
            const bool january = q.text(QStringLiteral("PERIOD")).endsWith(QLatin1String("01"));
            const QDate d = q.date(january ? QStringLiteral("START_DATE") : QStringLiteral("END_DATE"));
            if (d.isValid())
                (january ? g.start : g.end) = d;
        }
        it = groups_.insert(payGroup, g);
    }
    // For period 202405 widenYear moves the start to 1 January 2023, so someone last paid on 30
    // June 2023 passes; with a start of 1 January 2024 the same person is rejected. An employee
    // without a last payment date passes in both cases.
    YearStartDate = widenYear ? QDate(year.toInt() - 1, 1, 1) : it->start;
    YearEndDate = it->end;
    return !(lastPayment.isValid() && lastPayment < YearStartDate);
}

QStringList TDataModuleEmp::codes() const
{
    QStringList out;
    db::Query q(db_, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), CodeCategory);
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("CODE"));
    return out;
}

} // namespace velto::shell
