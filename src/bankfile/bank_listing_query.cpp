#include "bankfile/bank_listing_query.h"

#include "common/records/pay_group_period.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::bankfile {

namespace {
const char* const kListingQueryColumns =
    "EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_LEVY, EMPLOYEE.IS_SOCSO_OLD, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, "
    "EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.NEW_IC, EMPLOYEE.INCOME_TAX_AC_NO, EMPLOYEE.REFERENCE_NO, "
    "EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, EMPLOYEE.POSTAL_CODE, EMPLOYEE.TERMINATION_DATE, "
    "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.HIRED_DATE, EMPLOYEE.EMAIL_AC_NO, EMPSERV.DEPARTMENT, EMPSERV.COST_CENTRE, "
    "EMPSERV.EMP_STATUS, EMPSERV.USERID, B.BANK_ID, B.CYCLE, B.BANK_AC_NO, B.BANK_CODE, B.BANK_BRANCH";
} // namespace

BankListingRows OpenBankListingQuery(db::Database& db, const BankListingSelection& s, ui::Prompt& prompt)
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT H.PERIOD, H.EMPCODE, SUM(H.BANKAMT) AS nett_wage, %1, SUM(B.[PERCENT]) AS PerCent "
                       "FROM P_HTRX H JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                       "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = ")
            .arg(QLatin1String(kListingQueryColumns)));
    f.appendText(f.addParam(s.userId));
    f.appendText(QStringLiteral(" JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE WHERE H.PERIOD = "));
    f.appendText(f.addParam(s.period));
    if (s.cycleCodes.value(0) != QLatin1String("F")) {
        f.appendText(QStringLiteral(" AND H.CYCLE IN ("));
        for (int i = 0; i < 4; ++i)
            f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s.cycleCodes.value(i)));
        f.appendText(QStringLiteral(")"));
    }
    f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= ") + f.addParam(s.empFrom));
    f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(s.empTo));
    const QString column = s.byDepartment ? QStringLiteral("EMPSERV.DEPARTMENT") : QStringLiteral("EMPSERV.COST_CENTRE");
    f.appendText(QStringLiteral(" AND ") + column + QStringLiteral(" >= ") + f.addParam(s.byDepartment ? s.deptFrom : s.costFrom));
    f.appendText(QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + f.addParam(s.byDepartment ? s.deptTo : s.costTo));
    if (!s.logonFilter.isEmpty()) {
        f.appendText(QStringLiteral(" "));
        f.append(s.logonFilter);
    }
    f.appendText(QStringLiteral(" GROUP BY H.PERIOD, H.EMPCODE, %1 ORDER BY EMPSERV.EMP_STATUS, B.BANK_ID, B.BANK_BRANCH, "
                                "B.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")
                     .arg(QLatin1String(kListingQueryColumns)));

    BankListingRows out;
    BankExportParams amounts;
    amounts.formatCode = QStringLiteral("ALL");
    amounts.period = s.period;
    amounts.userId = s.userId;
    PaymentSource accounts(db, amounts);
    // The register lists the shares; the bank file refuses them.
    accounts.setFixedAmountCheck(false);
    try {
        db::Query q(db);
        f.applyTo(q);
        db::Query employee(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        for (q.open(); !q.eof(); q.next()) {
            BankListingRow r;
            PaymentRow& p = r.payment;
            p.period = q.text(QStringLiteral("PERIOD"));
            p.empCode = q.text(QStringLiteral("EMPCODE"));
            p.nettWage = q.money(QStringLiteral("nett_wage"));
            p.empName = q.text(QStringLiteral("EMP_NAME"));
            p.empNo = q.text(QStringLiteral("EMP_NO"));
            p.payGroup = q.text(QStringLiteral("PAY_GROUP"));
            p.newIc = q.text(QStringLiteral("NEW_IC"));
            p.departmentCode = q.text(QStringLiteral("DEPARTMENT"));
            p.costCentreCode = q.text(QStringLiteral("COST_CENTRE"));
            p.terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
            p.lastPaymentDate = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
            p.hiredDate = q.date(QStringLiteral("HIRED_DATE"));
            p.bankId = q.text(QStringLiteral("BANK_ID"));
            p.bankAcNo = q.text(QStringLiteral("BANK_AC_NO"));
            p.bankCode = q.text(QStringLiteral("BANK_CODE"));
            p.cycle = q.text(QStringLiteral("CYCLE"));
            p.bankBranch = q.text(QStringLiteral("BANK_BRANCH"));
            p.empStatus = q.text(QStringLiteral("EMP_STATUS"));
            r.actualNettWage = accounts.accountPaymentAmount(p);
            employee.bind(QStringLiteral("E"), p.empNo);
            employee.open();
            if (!employee.eof())
                r.wrkStatus = common::CpfEmployeeStatus(db, employee, s.period, QStringLiteral("L"), prompt, nullptr);
            employee.close();
            out.rows.append(r);
        }
    } catch (const db::DbError& e) {
        // The report dialog shows the failure with its SQL in the viewer
        // and goes on without rows.
        out.rows.clear();
        out.error = e.message();
        out.sql = f.sql;
    }
    return out;
}

} // namespace velto::bankfile
