#include "payslip/payslip_reports.h"

#include "common/values/format.h"
#include "payslip/text_layout.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payslip {

namespace {

QString slipReportMoney(const report::Row& r, const char* field)
{
    const db::Value v = r.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : common::formatMoney(QStringLiteral("#,##0.00"), v.asMoney());
}

// The order of the sort choice, over the employee and service columns.
QString slipReportOrder(PayslipSort sort)
{
    switch (sort) {
    case PayslipSort::Name: return QStringLiteral("EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    case PayslipSort::Department: return QStringLiteral("EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    case PayslipSort::CostCentre: return QStringLiteral("EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    case PayslipSort::Supervisor: return QStringLiteral("EMPLOYEE.SUPERVISOR_CODE, EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    case PayslipSort::Category: return QStringLiteral("EMPLOYEE.CATEGORY_CODE, EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    case PayslipSort::DeptCateEmpNo: return QStringLiteral("EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.CATEGORY_CODE, PAYSLIP.EMP_NO");
    case PayslipSort::CompDeptEmpNo: return QStringLiteral("EMPLOYEE.COMPANY_CODE, EMPLOYEE.DEPARTMENT_CODE, PAYSLIP.EMP_NO");
    case PayslipSort::DeptSectBranch:
        return QStringLiteral("EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.SECTION_CODE, EMPLOYEE.BRANCH_CODE, PAYSLIP.EMP_NO");
    case PayslipSort::DeptEmpNo: return QStringLiteral("EMPLOYEE.DEPARTMENT_CODE, PAYSLIP.EMP_NO");
    case PayslipSort::DivisionEmpNo: return QStringLiteral("EMPLOYEE.DIVISION_CODE, PAYSLIP.EMP_NO");
    case PayslipSort::SectionName: return QStringLiteral("EMPLOYEE.SECTION_CODE, EMPLOYEE.EMP_NAME, PAYSLIP.EMP_NO");
    default: return QStringLiteral("PAYSLIP.EMP_NO");
    }
}

} // namespace

QString PayslipEmployerName(const PayslipContext& ctx)
{
    if (!ctx.companyName.trimmed().isEmpty())
        return ctx.companyName.trimmed();
    return db::Query::scalar(ctx.database(), QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :Y"),
                             {{QStringLiteral("Y"), ctx.period.periodYear}})
        .asString()
        .trimmed();
}

std::pair<QDate, QDate> PayslipReportPeriod(const report::Row& row, const QString& period, bool midMonth)
{
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    QDate start = row.value(QStringLiteral("PERIOD_START")).asDate();
    QDate end = row.value(midMonth ? QStringLiteral("PERIOD_MID") : QStringLiteral("PERIOD_END")).asDate();
    if (!start.isValid())
        start = first;
    if (!end.isValid())
        end = midMonth ? first.addDays(14) : first.addMonths(1).addDays(-1);
    // Someone who joined or left within the period is paid from or to that day.
    const QDate hired = row.value(QStringLiteral("HIRED_DATE")).asDate();
    const QDate left = row.value(QStringLiteral("TERMINATION_DATE")).asDate();
    if (hired.isValid() && hired >= start && hired <= end)
        start = hired;
    if (left.isValid() && left >= start && left <= end)
        end = left;
    return {start, end};
}

report::PreparedReport PreparePayslipLineReport(const PayslipContext& ctx, const PayslipRunOptions& options)
{
    db::Database& db = ctx.database();
    report::Report r;
    r.name = QStringLiteral("Payslip");
    r.caption = QStringLiteral("Payslip Statement");
    r.page.paper = options.paperType == PayslipPaperType::A4 ? report::Paper::A4 : report::Paper::Letter;
    r.page.marginLeft = r.page.marginTop = r.page.marginBottom = 6.35;
    r.page.marginRight = 6.35;
    r.previewZoom = 0.85;

    report::Group g;
    g.field = QStringLiteral("EMP_NO");
    g.newPage = true;
    // The employer, the payment date and the period the pay covers head
    // every payslip, as an itemised payslip must show them.
    g.header.height = 36;
    report::Font title;
    title.points = 12;
    title.bold = true;
    report::Font head;
    head.bold = true;
    // Each text keeps to its box: a long name is cut where the pay date
    // begins rather than printed over it.
    const QString employer = PayslipEmployerName(ctx);
    g.header.text(employer, QRectF(0, 0, 130, 6)).font = head;
    g.header.elements.last().name = QStringLiteral("employer");
    g.header.elements.last().fitBox = true;
    g.header.text(QStringLiteral("PAYSLIP"), QRectF(140, 0, 58, 6), report::Align::Right).font = title;
    g.header.text(QStringLiteral("Employee"), QRectF(0, 8, 25, 5));
    auto& empNo = g.header.field(QStringLiteral("EMP_NO"), QRectF(25, 8, 30, 5));
    empNo.name = QStringLiteral("empNo");
    empNo.fitBox = true;
    auto& empName = g.header.field(QStringLiteral("EMP_NAME"), QRectF(55, 8, 88, 5));
    empName.name = QStringLiteral("empName");
    empName.fitBox = true;
    g.header.text(QStringLiteral("Department"), QRectF(0, 14, 25, 5));
    auto& dept = g.header.field(QStringLiteral("DEPARTMENT_CODE"), QRectF(25, 14, 40, 5));
    dept.name = QStringLiteral("department");
    dept.fitBox = true;
    auto& payDate = g.header.add(report::ElementKind::Computed, QRectF(145, 8, 53, 5));
    payDate.align = report::Align::Right;
    payDate.name = QStringLiteral("payDate");
    const QString payDateText =
        QStringLiteral("Pay Date : ") + (options.payDate.isValid() ? slipDate(options.payDate) : QString());
    payDate.compute = [payDateText](const report::Row&) { return payDateText; };
    auto& period = g.header.add(report::ElementKind::Computed, QRectF(90, 14, 108, 5));
    period.fitBox = true;
    period.align = report::Align::Right;
    period.name = QStringLiteral("payPeriod");
    const QString periodCode = ctx.period.editPeriod;
    const bool midMonth = options.runKind == PayslipRunKind::MidMonth;
    period.compute = [periodCode, midMonth](const report::Row& row) {
        const auto [start, end] = PayslipReportPeriod(row, periodCode, midMonth);
        return QStringLiteral("Period : ") + slipDate(start) + QStringLiteral(" TO ") + slipDate(end);
    };
    g.header.text(QStringLiteral("Earnings"), QRectF(0, 28, 60, 5)).font = head;
    g.header.text(QStringLiteral("Amount"), QRectF(70, 28, 28, 5), report::Align::Right).font = head;
    g.header.text(QStringLiteral("Deductions"), QRectF(105, 28, 60, 5)).font = head;
    g.header.text(QStringLiteral("Amount"), QRectF(170, 28, 28, 5), report::Align::Right).font = head;
    g.header.add(report::ElementKind::Line, QRectF(0, 34, 198, 0));

    g.footer.height = 24;
    g.footer.add(report::ElementKind::Line, QRectF(0, 1, 198, 0));
    const auto total = [&](const QString& caption, const char* field, double top, const QString& name) {
        g.footer.text(caption, QRectF(105, top, 60, 5)).font = head;
        auto& e = g.footer.add(report::ElementKind::Computed, QRectF(170, top, 28, 5));
        e.align = report::Align::Right;
        e.name = name;
        e.compute = [field](const report::Row& row) { return slipReportMoney(row, field); };
    };
    total(QStringLiteral("GROSS WAGE"), "GROSS_WAGE", 3, QStringLiteral("gross"));
    total(QStringLiteral("EMPLOYEE CPF"), "CPFEMPEE", 9, QStringLiteral("cpf"));
    total(QStringLiteral("NETT WAGE"), "NETT_WAGE", 15, QStringLiteral("nett"));
    r.groups.append(g);

    r.detail.height = 5;
    auto& desc1 = r.detail.field(QStringLiteral("DESC1"), QRectF(0, 0, 68, 5));
    desc1.name = QStringLiteral("desc1");
    desc1.fitBox = true;
    auto& a1 = r.detail.add(report::ElementKind::Computed, QRectF(70, 0, 28, 5));
    a1.align = report::Align::Right;
    a1.name = QStringLiteral("amt1");
    a1.compute = [](const report::Row& row) { return slipReportMoney(row, "AMT1"); };
    auto& desc2 = r.detail.field(QStringLiteral("DESC2"), QRectF(105, 0, 63, 5));
    desc2.name = QStringLiteral("desc2");
    desc2.fitBox = true;
    auto& a2 = r.detail.add(report::ElementKind::Computed, QRectF(170, 0, 28, 5));
    a2.align = report::Align::Right;
    a2.name = QStringLiteral("amt2");
    a2.compute = [](const report::Row& row) {
        return row.value(QStringLiteral("DESC2")).asString().isEmpty() ? QString() : slipReportMoney(row, "AMT2");
    };

    r.pageFooter.height = 6;
    r.pageFooter.text(QStringLiteral("It is computer generated payslip. No signature is required."),
                      QRectF(0, 0, 198, 5), report::Align::Centre);

    // The lines with the employee and the sums of his pay records of the
    // period that the lines were made from.
    db::Query q(db, QStringLiteral(
        "SELECT PAYSLIP.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, G.PERIOD_START, G.PERIOD_MID, G.PERIOD_END, PAYSLIP.PRTLINE, PAYSLIP.DESC1, "
        "PAYSLIP.AMT1, PAYSLIP.DESC2, PAYSLIP.AMT2, T.GROSS_WAGE, T.CPFEMPEE, T.NETT_WAGE "
        "FROM PAYSLIP JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = PAYSLIP.EMP_NO "
        // The dates of the employee's pay group for the period.
        "LEFT JOIN (SELECT PAY_GROUP, MIN(START_DATE) AS PERIOD_START, MIN(MID_DATE) AS PERIOD_MID, "
        "MAX(END_DATE) AS PERIOD_END FROM PGRP_TRX WHERE PERIOD = :RP_P GROUP BY PAY_GROUP) G "
        "ON G.PAY_GROUP = EMPLOYEE.PAY_GROUP "
        "JOIN (SELECT P_HTRX.EMPCODE, SUM(P_HTRX.GROSS_WAGE) AS GROSS_WAGE, SUM(P_HTRX.CPFEMPEE) AS CPFEMPEE, "
        "SUM(P_HTRX.NETT_WAGE) AS NETT_WAGE FROM P_HTRX "
        // The employee's run codes the lines came from, once each: joined
        // rather than asked per pay record, which made SQLite read all the
        // user's lines for every record.
        "JOIN (SELECT DISTINCT L.EMP_NO, L.CYCLE FROM PAYSLIP L WHERE L.USERID = :RP_U) C "
        "ON C.EMP_NO = P_HTRX.EMPCODE AND C.CYCLE = P_HTRX.CYCLE WHERE P_HTRX.PERIOD = :RP_P "
        "GROUP BY P_HTRX.EMPCODE) T ON T.EMPCODE = PAYSLIP.EMP_NO "
        "WHERE PAYSLIP.USERID = :RP_U ORDER BY ") + slipReportOrder(options.sort)
                        + QStringLiteral(", PAYSLIP.PRTLINE, PAYSLIP.ID"));
    q.bind(QStringLiteral("RP_P"), ctx.period.editPeriod).bind(QStringLiteral("RP_U"), ctx.user.userId);
    report::PreparedReport prepared(r, {});
    prepared.addRows(q);
    return prepared;
}

report::PreparedReport PrepareEPayslipReport(const EPayslipDocument& doc)
{
    report::Report r;
    r.name = QStringLiteral("Payslip ") + doc.empNo;
    r.caption = QStringLiteral("Payslip Statement");
    r.page.paper = report::Paper::A4;
    report::Font fixed;
    fixed.family = QStringLiteral("Courier New");
    fixed.points = 9;
    r.detail.height = 6;
    auto& memo = r.detail.add(report::ElementKind::Memo, QRectF(0, 0, 190, 6));
    memo.field = QStringLiteral("PAYSLIP");
    memo.font = fixed;
    memo.stretch = true;
    memo.name = QStringLiteral("payslip");
    r.summary.height = 8;
    r.summary.text(QStringLiteral("Nett wage"), QRectF(0, 2, 40, 5));
    auto& nett = r.summary.field(QStringLiteral("NETT"), QRectF(40, 2, 40, 5));
    nett.name = QStringLiteral("nett");
    report::PreparedReport prepared(r, {QStringLiteral("EMP_NO"), QStringLiteral("PAYSLIP"), QStringLiteral("NETT")});
    prepared.add({doc.empNo, doc.text, common::formatMoney(QStringLiteral("#,##0.00"), doc.nettWage)});
    return prepared;
}

} // namespace velto::payslip
