#include "employee/employee_reactivation.h"

#include "common/audit/audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <functional>

namespace velto::employee {

namespace {

// One transaction around the work: all of it is stored or none.
void activationStep(db::Database& db, const std::function<void()>& work)
{
    db::Transaction tx(db);
    work();
    tx.commit();
}

} // namespace

EmployeeReactivation::EmployeeReactivation(db::Database& db, const EmployeeFormContext& ctx,
                                           PayGroupCalendarSource* calendar, bool calendarDisabled)
    : db_(db), ctx_(ctx), calendar_(calendar), calendarDisabled_(calendarDisabled)
{
}

QList<TerminatedEmployee> EmployeeReactivation::terminatedEmployees() const
{
    db::Query q(db_, QStringLiteral("SELECT TERMINATION_STATUS, EMP_NO, EMP_NAME, HIRED_DATE, TERMINATION_DATE, "
                                    "LAST_PAYMENT_DATE FROM EMPLOYEE WHERE TERMINATION_DATE IS NOT NULL ORDER BY EMP_NO"));
    QList<TerminatedEmployee> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("TERMINATION_STATUS")), q.text(QStringLiteral("EMP_NO")),
                        q.text(QStringLiteral("EMP_NAME")), q.value(QStringLiteral("HIRED_DATE")).asDate(),
                        q.value(QStringLiteral("TERMINATION_DATE")).asDate(),
                        q.value(QStringLiteral("LAST_PAYMENT_DATE")).asDate()});
    return rows;
}

bool EmployeeReactivation::activate(const QString& empNo, QStringList* skipped)
{
    db::Query q(db_, QStringLiteral("SELECT TERMINATION_DATE, LAST_PAYMENT_DATE, PAY_GROUP FROM EMPLOYEE "
                                    "WHERE EMP_NO = :E AND TERMINATION_DATE IS NOT NULL"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return false;
    const db::Value termination = q.value(QStringLiteral("TERMINATION_DATE"));
    const db::Value lastPayment = q.value(QStringLiteral("LAST_PAYMENT_DATE"));
    const QString payGroup = q.text(QStringLiteral("PAY_GROUP"));
    q.close();
    const QString state = db::Query::scalar(db_, QStringLiteral("SELECT STATE FROM EMPLOYMT WHERE EMP_NO = :E"),
                                            {{"E", empNo}}).asString();

    common::AuditTables audit(db_);
    activationStep(db_, [&] {
        common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period, QStringLiteral("Activate Employee Record"),
                               empNo);
        if (!termination.isNull())
            common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("*UPDATE TERMINATION_DATE"),
                                   common::AuditValueText(termination), QString());
        if (!lastPayment.isNull())
            common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("*UPDATE LAST_PAYMENT_DATE"),
                                   common::AuditValueText(lastPayment), QString());
        db::Query::run(db_, QStringLiteral("UPDATE EMPLOYEE SET TERMINATION_DATE = NULL, LAST_PAYMENT_DATE = NULL, "
                                           "TERMINATION_STATUS = 'F' WHERE EMP_NO = :E"),
                       {{"E", empNo}});
    });

    // The activation stands even when a calendar cannot be made.
    const int year = ctx_.loginYear().toInt();
    auto yearStep = [&](int y, bool generate) {
        activationStep(db_, [&] {
            if (!regenerateYear(empNo, payGroup, state, y, generate) && skipped)
                skipped->push_back(QString::number(y));
            common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("Generate Calendar"),
                                   QString::number(y), QString());
        });
    };
    yearStep(year, true);
    const bool nextYear = !db::Query::scalar(db_, QStringLiteral("SELECT PAY_GROUP FROM PGRP_HDR WHERE PAY_GROUP = :G "
                                                                 "AND YEAR = :Y"),
                                             {{"G", payGroup}, {"Y", year + 1}})
                               .isNull();
    if (nextYear)
        yearStep(year + 1, !calendarDisabled_);
    return true;
}

bool EmployeeReactivation::regenerateYear(const QString& empNo, const QString& payGroup, const QString& state, int year,
                                          bool generateCalendar)
{
    if (!calendar_)
        return false;
    if (!copyWeekPattern(db_, *calendar_, empNo, payGroup, year))
        return false;
    if (!generateCalendar)
        return true;
    CalendarRequest req;
    req.empNo = empNo;
    req.payGroup = payGroup;
    req.state = state.isEmpty() ? QStringLiteral("STD") : state;
    req.year = year;
    generateEmployeeCalendar(db_, *calendar_, req);
    return true;
}

} // namespace velto::employee
