#include "reports/register_selection.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "reports/report_params.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

bool RegisterSelection::monthKey() const
{
    return reportKey == QLatin1String("Pay-Detail") || reportKey == QLatin1String("Pay-Summary")
        || reportKey == QLatin1String("MTH-Cost-Detail") || reportKey == QLatin1String("MTH-Cost-Summary");
}

bool RegisterSelection::ytdKey() const
{
    return reportKey == QLatin1String("YTD-Detail") || reportKey == QLatin1String("YTD-Summary")
        || reportKey == QLatin1String("YTD-Cost-Detail") || reportKey == QLatin1String("YTD-Cost-Summary");
}

bool RegisterSelection::breakdownKey() const
{
    return reportKey.contains(QLatin1String("DeptBrk")) || reportKey.contains(QLatin1String("CostBrk"));
}

RegisterSelection RegisterSelectionFrom(const ReportParams& p, const ReportSession& session)
{
    RegisterSelection s;
    s.reportKey = p.reportKey;
    s.userId = session.user.userId;
    s.companyName = session.companyHeading.isEmpty() ? session.period.companyName : session.companyHeading;
    s.loginPeriod = p.loginPeriod.isEmpty() ? session.period.editPeriod : p.loginPeriod;
    s.periodFrom = p.periodFrom;
    s.periodTo = p.periodTo;
    s.cycleCodes = QStringList(p.cycleCodes.begin(), p.cycleCodes.end());
    s.cycleIndex = p.cycle.index;
    s.cycleItem = p.cycle.itemText;
    s.includeSpecial = p.cycle.special;
    s.includeBonus = p.cycle.bonus;
    s.cycleCaption = p.cycleCaption;
    s.empFrom = p.employees.from;
    s.empTo = p.employees.last();
    s.deptFrom = p.departments.from;
    s.deptTo = p.departments.last();
    s.costFrom = p.costCentres.from;
    s.costTo = p.costCentres.last();
    const QString key = p.reportKey;
    s.byDepartment = !key.contains(QLatin1String("-Cost-")) && !key.contains(QLatin1String("CostBrk"));
    // The query profile, then the query and company selection, then the
    // user's hide-wage condition.
    s.employeeConditions = session.filters.queryProfileFilter;
    s.employeeConditions.append(session.filters.employeeFilter);
    s.employeeConditions.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
    s.printBy = p.printBy < 0 ? 1 : p.printBy;
    s.format = p.layout == ReportLayout::Landscape ? 2 : p.formatIndex;
    s.includeZero = p.includeZero;
    s.sortByName = p.sortByName;
    s.excludeCategory = p.excludeCategory;
    s.byDeptCostCentre = p.byDeptAndCostCentre;
    s.showWorkingDays = p.showWorkingDays && p.showWorkingDaysVisible;
    s.allowanceList = p.printAllowanceList;
    s.newPagePerGroup = p.pageBreakGroup;
    s.newPageCompanyTotal = p.newPageCompanyTotal;
    s.newPagePerCostCentre = p.newPageCostCentre && p.costBreakVisible;
    s.printFooter = p.printFooter;
    s.sectionList = p.sectionList && p.sectionListVisible;
    s.bankPerGroup = p.printBankDetails;
    return s;
}

common::SqlFilter PayRecordConditions(const RegisterSelection& s, const QString& alias, const QString& groupColumn,
                                      bool periodRange)
{
    common::SqlFilter f;
    if (periodRange) {
        f.appendText(QStringLiteral(" AND %1.PERIOD >= ").arg(alias) + f.addParam(s.periodFrom));
        f.appendText(QStringLiteral(" AND %1.PERIOD <= ").arg(alias) + f.addParam(s.periodTo));
    }
    if (!s.allCycles()) {
        f.appendText(QStringLiteral(" AND %1.CYCLE IN (").arg(alias));
        for (int i = 0; i < 4; ++i)
            f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s.cycleCodes.value(i)));
        f.appendText(QStringLiteral(")"));
    }
    f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= ") + f.addParam(s.empFrom));
    f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(s.empTo));
    f.appendText(QStringLiteral(" AND %1 >= ").arg(groupColumn) + f.addParam(s.groupFrom()));
    f.appendText(QStringLiteral(" AND %1 <= ").arg(groupColumn) + f.addParam(s.groupTo()));
    if (!s.employeeConditions.isEmpty()) {
        f.appendText(QStringLiteral(" "));
        f.append(s.employeeConditions);
    }
    return f;
}

PeriodStatus EmployeePeriodStatus(const PeriodDates& p, const QDate& hired, const QDate& terminated,
                                  const QDate& lastPayment)
{
    if (!p.valid())
        return PeriodStatus::Active;
    if (p.within(terminated) && p.within(hired))
        return PeriodStatus::HiredTerminated;
    if (terminated.isValid() && terminated < p.start && p.within(lastPayment))
        return PeriodStatus::LastPayment;
    if (p.within(terminated))
        return PeriodStatus::Terminated;
    if (p.within(lastPayment))
        return PeriodStatus::TerminatedByLastPayment;
    if (p.within(hired))
        return PeriodStatus::Hired;
    return PeriodStatus::Active;
}

PayGroupDates::PayGroupDates(db::Database& db, const QString& period)
{
    db::Query q(db, QStringLiteral("SELECT PAY_GROUP, START_DATE, END_DATE FROM PGRP_TRX WHERE PERIOD = :P "
                                   "ORDER BY PAY_GROUP, TOTAL"));
    q.bind(QStringLiteral("P"), period);
    for (q.open(); !q.eof(); q.next()) {
        const QString group = q.text(QStringLiteral("PAY_GROUP"));
        if (!dates_.contains(group))   // a pay group's first row of the period
            dates_.insert(group, {q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))});
    }
}

QString PaymentModeText(const QString& bankId, const QString& bankAcNo)
{
    if (bankId == QLatin1String("CHEQ"))
        return QStringLiteral(" PYM : CHEQUE");
    if (bankId == QLatin1String("CASH"))
        return QStringLiteral(" PYM : CASH");
    if (bankId == QLatin1String("HOLD") || bankId == QLatin1String("RESIGN"))
        return QStringLiteral(" PYM : HOLD");
    return QStringLiteral(" PYM : ") + bankId + QLatin1Char('-') + bankAcNo;
}

QString DateText(const QDate& d)
{
    return d.isValid() ? common::formatDate(QStringLiteral("dd/mm/yyyy"), d) : QString();
}

AllowanceCodes::AllowanceCodes(db::Database& db, const QString& year)
{
    db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_ABSENT, IS_GROSS FROM ALLOWNCE WHERE [YEAR] = :Y"));
    q.bind(QStringLiteral("Y"), year);
    for (q.open(); !q.eof(); q.next()) {
        AllowanceCode c;
        c.desc = q.text(QStringLiteral("DESC"));
        c.isFund = q.text(QStringLiteral("IS_FUND"));
        c.absence = q.text(QStringLiteral("IS_ABSENT")) == QLatin1String("X");
        c.isGrossDeduction = q.text(QStringLiteral("IS_GROSS")) == QLatin1String("D");
        codes_.insert(q.text(QStringLiteral("ALLOW_CODE")), c);
    }
}

const AllowanceCode* AllowanceCodes::find(const QString& code) const
{
    auto it = codes_.constFind(code);
    return it == codes_.constEnd() ? nullptr : &*it;
}

bool AllowanceCodes::isAbsence(const QString& code) const
{
    const AllowanceCode* c = find(code);
    return c && c->absence;
}

QString AllowanceCodes::descOr(const QString& code) const
{
    const AllowanceCode* c = find(code);
    return c ? c->desc : code;
}

CodeDescriptions::CodeDescriptions(db::Database& db)
{
    db::Query q(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('DEP', 'CST', 'CAT', 'SEC')"));
    for (q.open(); !q.eof(); q.next())
        desc_.insert(q.text(QStringLiteral("CATEGORY")) + QChar(0x1f) + q.text(QStringLiteral("CODE")),
                     q.text(QStringLiteral("DESC")));
}

const QString* CodeDescriptions::find(const QString& category, const QString& code) const
{
    auto it = desc_.constFind(category + QChar(0x1f) + code);
    return it == desc_.constEnd() ? nullptr : &*it;
}

QString PeriodTitleSuffix(const QString& period)
{
    const int month = period.mid(4, 2).toInt();
    return QLatin1Char(' ') + common::MonthName(month).toUpper() + QLatin1Char(' ') + period.left(4);
}

} // namespace velto::reports
