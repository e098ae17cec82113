#include "payslip/text_run.h"

#include "bankfile/export_log.h"
#include "common/session/stored_settings.h"
#include "common/values/format.h"
#include "payslip/payslip_data.h"
#include "payslip/text_detail.h"
#include "payslip/text_header.h"
#include "payslip/text_section_data.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace velto::payslip {

namespace {

// The CODE table's descriptions, read once per code.
class RunCodeDescriptions : public SlipCodeDescriptions {
public:
    explicit RunCodeDescriptions(db::Database& db)
        : q_(db, QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = :CATEGORY AND CODE = :CODE"))
    {
    }
    QString describe(const QString& kind, const QString& code) override
    {
        const QString key = kind + u'\x1f' + code;
        auto it = cache_.constFind(key);
        if (it != cache_.constEnd())
            return *it;
        QString desc = code;
        if (!code.isEmpty()) {
            q_.bind(QStringLiteral("CATEGORY"), kind);
            q_.bind(QStringLiteral("CODE"), code);
            q_.open();
            if (!q_.eof())
                desc = q_.text(QStringLiteral("DESC"));
            q_.close();
        }
        cache_.insert(key, desc);
        return desc;
    }

private:
    db::Query q_;
    QHash<QString, QString> cache_;
};

std::optional<Money> runCount(const db::Record& r, const QString& column)
{
    if (r.isNull(column))
        return std::nullopt;
    const Money m = r.money(column);
    return m.isZero() ? std::nullopt : std::optional<Money>(m);
}

std::optional<Money> runAmount(const db::Record& r, const QString& column)
{
    return r.isNull(column) ? std::nullopt : std::optional<Money>(r.money(column));
}

QString runRangeColumn(int sort)
{
    switch (sort) {
    case 0:
    case 4:
        return QStringLiteral("E.EMP_NO");
    case 1:
        return QStringLiteral("E.EMP_NAME");
    case 2:
    case 6:
    case 8:
    case 9:
        return QStringLiteral("S.DEPARTMENT");
    case 3:
        return QStringLiteral("S.COST_CENTRE");
    case 5:
        return QStringLiteral("S.CATEGORY");
    case 7:
        return QStringLiteral("S.COMPANY");
    case 10:
        return QStringLiteral("E.DIVISION_CODE");
    case 11:
        return QStringLiteral("S.SECTION");
    default:
        return QString();
    }
}

QString runOrderBy(int sort)
{
    switch (sort) {
    case 0: return QStringLiteral(" ORDER BY H.EMPCODE");
    case 1: return QStringLiteral(" ORDER BY E.EMP_NAME");
    case 2: return QStringLiteral(" ORDER BY S.DEPARTMENT, E.EMP_NAME");
    case 3: return QStringLiteral(" ORDER BY S.COST_CENTRE, E.EMP_NAME");
    case 4: return QStringLiteral(" ORDER BY E.SUPERVISOR_CODE, E.EMP_NAME");
    case 5: return QStringLiteral(" ORDER BY S.CATEGORY, E.EMP_NAME");
    case 6: return QStringLiteral(" ORDER BY S.DEPARTMENT, S.CATEGORY, H.EMPCODE");
    case 7: return QStringLiteral(" ORDER BY S.COMPANY, S.DEPARTMENT, H.EMPCODE");
    case 8: return QStringLiteral(" ORDER BY S.DEPARTMENT, S.SECTION, E.BRANCH_CODE, H.EMPCODE");
    case 9: return QStringLiteral(" ORDER BY S.DEPARTMENT, H.EMPCODE");
    case 10: return QStringLiteral(" ORDER BY E.DIVISION_CODE, H.EMPCODE");
    case 11: return QStringLiteral(" ORDER BY S.SECTION, E.EMP_NAME");
    default: return QString();
    }
}

const char* const kRunEmployeeColumns[] = {
    "IS_SEMI_MTH", "CHANGE_DATE", "EMP_NAME", "PAY_TYPE", "SICK_LVE_ENTITLE", "ANNL_LVE_ENTITLE", "HIRED_DATE",
    "FCURR_CODE", "LOCAL_CURR_CODE", "TERMINATION_DATE", "LAST_PAYMENT_DATE", "ADDR1", "ADDR2", "ADDR3",
    "POSTAL_CODE", "JOB_GRADE_CODE", "PAY_GROUP", "LEAVE_SCHEME", "BENEFIT_SCHEME", "BRANCH_CODE", "DIVISION_CODE",
    "E_PASS", "MESSAGE1", "MESSAGE2", "FUND_AC_NO", "NEW_IC", "INCOME_TAX_AC_NO", "SUPERVISOR_CODE"};
const char* const kRunSummedColumns[] = {
    "BASIC", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT", "TOTAL_NPL", "CPFEMPEE", "CPFEMPER", "FWL", "SDF",
    "GROSS_WAGE", "CPF_WAGE", "NETT_WAGE", "BANKAMT", "CHEQAMT", "CASHAMT", "OTAMT", "ANLV_BAL", "SHIFTAMT",
    "RESTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "TOTAL_CPF", "ANLV_CUR", "SICKLV_CUR"};

QString runSelectionSql(db::Database& db, const TextPayslipRunParams& p, const QStringList& cycles)
{
    const db::Dialect& d = db.dialect();
    QStringList cols, groups;
    for (const char* c : kRunEmployeeColumns) {
        cols << QStringLiteral("E.") + QLatin1String(c);
        groups << QStringLiteral("E.") + QLatin1String(c);
    }
    const QList<std::pair<const char*, const char*>> serv = {
        {"NEW_SALARY", "NEW_SALARY"}, {"OLD_SALARY", "OLD_SALARY"}, {"COMPANY", "COMPANY_CODE"},
        {"DEPARTMENT", "DEPARTMENT_CODE"}, {"CATEGORY", "CATEGORY_CODE"}, {"SECTION", "SECTION_CODE"},
        {"COST_CENTRE", "COST_CENTRE_CODE"}, {"OCCUPATION", "OCCUPATION_CODE"}};
    for (const auto& [c, as] : serv) {
        cols << QStringLiteral("S.") + QLatin1String(c) + QStringLiteral(" AS ") + QLatin1String(as);
        groups << QStringLiteral("S.") + QLatin1String(c);
    }
    cols << QStringLiteral("H.PERIOD") << QStringLiteral("H.EMPCODE");
    groups << QStringLiteral("H.PERIOD") << QStringLiteral("H.EMPCODE");
    for (const char* c : kRunSummedColumns)
        cols << d.moneySum(QStringLiteral("H.") + QLatin1String(c)) + QStringLiteral(" AS ") + QLatin1String(c);
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
                + QStringLiteral(" FROM P_HTRX H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE"
                                 " JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = :USERID"
                                 " WHERE H.PERIOD = :PERIOD")
                + SlipCycleCondition(QStringLiteral("H.CYCLE"), cycles);
    if (p.choices.excludeNonPositive)
        sql += QStringLiteral(" AND H.NETT_WAGE > 0");
    else
        sql += QStringLiteral(" AND (H.DAILY_RATE <> 0 OR H.CPFEMPEE <> 0 OR H.CPFEMPER <> 0 OR H.NETT_WAGE <> 0"
                              " OR H.TOTAL_CPF <> 0 OR H.TOTAL_DEDUCTION <> 0 OR H.GROSS_WAGE <> 0 OR H.TOTAL_NPL <> 0)");
    const QString range = runRangeColumn(p.choices.sortChoice);
    if (!range.isEmpty() && !p.choices.fromEmployee.isEmpty())
        sql += QStringLiteral(" AND ") + range + QStringLiteral(" >= :RANGE_FROM");
    if (!range.isEmpty() && !p.choices.toEmployee.isEmpty())
        sql += QStringLiteral(" AND ") + range + QStringLiteral(" <= :RANGE_TO");
    sql += QStringLiteral(" ") + p.employeeFilter.sql;
    sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    return sql + runOrderBy(p.choices.sortChoice);
}

SlipEmployee runEmployee(const db::Record& r)
{
    SlipEmployee e;
    e.empCode = r.text(QStringLiteral("EMPCODE"));
    e.name = r.text(QStringLiteral("EMP_NAME"));
    e.payType = r.text(QStringLiteral("PAY_TYPE"));
    e.isSemiMonthly = r.text(QStringLiteral("IS_SEMI_MTH"));
    e.newIc = r.text(QStringLiteral("NEW_IC"));
    e.incomeTaxNo = r.text(QStringLiteral("INCOME_TAX_AC_NO"));
    e.fcurrCode = r.text(QStringLiteral("FCURR_CODE"));
    e.localCurrCode = r.text(QStringLiteral("LOCAL_CURR_CODE"));
    e.payGroup = r.text(QStringLiteral("PAY_GROUP"));
    e.leaveScheme = r.text(QStringLiteral("LEAVE_SCHEME"));
    e.benefitScheme = r.text(QStringLiteral("BENEFIT_SCHEME"));
    e.addr1 = r.text(QStringLiteral("ADDR1"));
    e.addr2 = r.text(QStringLiteral("ADDR2"));
    e.addr3 = r.text(QStringLiteral("ADDR3"));
    e.postalCode = r.text(QStringLiteral("POSTAL_CODE"));
    e.jobGradeCode = r.text(QStringLiteral("JOB_GRADE_CODE"));
    e.branchCode = r.text(QStringLiteral("BRANCH_CODE"));
    e.divisionCode = r.text(QStringLiteral("DIVISION_CODE"));
    e.supervisorCode = r.text(QStringLiteral("SUPERVISOR_CODE"));
    e.message1 = r.text(QStringLiteral("MESSAGE1"));
    e.message2 = r.text(QStringLiteral("MESSAGE2"));
    e.ePass = r.text(QStringLiteral("E_PASS"));
    e.companyCode = r.text(QStringLiteral("COMPANY_CODE"));
    e.departmentCode = r.text(QStringLiteral("DEPARTMENT_CODE"));
    e.categoryCode = r.text(QStringLiteral("CATEGORY_CODE"));
    e.sectionCode = r.text(QStringLiteral("SECTION_CODE"));
    e.costCentreCode = r.text(QStringLiteral("COST_CENTRE_CODE"));
    e.occupationCode = r.text(QStringLiteral("OCCUPATION_CODE"));
    e.hiredDate = r.date(QStringLiteral("HIRED_DATE"));
    e.terminationDate = r.date(QStringLiteral("TERMINATION_DATE"));
    e.changeDate = r.date(QStringLiteral("CHANGE_DATE"));
    e.newSalary = r.money(QStringLiteral("NEW_SALARY"));
    e.oldSalary = r.money(QStringLiteral("OLD_SALARY"));
    e.basic = r.money(QStringLiteral("BASIC"));
    e.totalNpl = r.money(QStringLiteral("TOTAL_NPL"));
    e.cpfEmployee = r.money(QStringLiteral("CPFEMPEE"));
    e.cpfEmployer = r.money(QStringLiteral("CPFEMPER"));
    e.fwl = r.money(QStringLiteral("FWL"));
    e.sdf = r.money(QStringLiteral("SDF"));
    e.grossWage = r.money(QStringLiteral("GROSS_WAGE"));
    e.cpfWage = r.money(QStringLiteral("CPF_WAGE"));
    e.nettWage = r.money(QStringLiteral("NETT_WAGE"));
    e.bankAmount = r.money(QStringLiteral("BANKAMT"));
    e.chequeAmount = r.money(QStringLiteral("CHEQAMT"));
    e.cashAmount = r.money(QStringLiteral("CASHAMT"));
    e.otAmount = r.money(QStringLiteral("OTAMT"));
    e.anlvBal = r.money(QStringLiteral("ANLV_BAL"));
    e.totalCpf = r.money(QStringLiteral("TOTAL_CPF"));
    e.totalDeduction = r.money(QStringLiteral("TOTAL_DEDUCTION"));
    return e;
}

QHash<QString, SlipYtd> runLoadYtd(db::Database& db, const QString& period)
{
    const db::Dialect& d = db.dialect();
    db::Query q(db, QStringLiteral("SELECT EMPCODE, ") + d.moneySum(QStringLiteral("CPFEMPEE")) + QStringLiteral(" AS CPFEMPEE, ")
                        + d.moneySum(QStringLiteral("CPFEMPER")) + QStringLiteral(" AS CPFEMPER, ")
                        + d.moneySum(QStringLiteral("GROSS_WAGE")) + QStringLiteral(" AS GROSS_WAGE, ")
                        + d.moneySum(QStringLiteral("CPF_WAGE")) + QStringLiteral(" AS CPF_WAGE, ")
                        + d.moneySum(QStringLiteral("NETT_WAGE")) + QStringLiteral(" AS NETT_WAGE, ")
                        + d.moneySum(QStringLiteral("FWL")) + QStringLiteral(" AS FWL, ")
                        + d.moneySum(QStringLiteral("TOTAL_CPF")) + QStringLiteral(" AS TOTALCPF FROM P_HTRX"
                                                                                   " WHERE PERIOD >= :P1 AND PERIOD <= :P2"
                                                                                   " GROUP BY EMPCODE ORDER BY EMPCODE"));
    q.bind(QStringLiteral("P1"), period.left(4) + QStringLiteral("01"));
    q.bind(QStringLiteral("P2"), period);
    QHash<QString, SlipYtd> out;
    for (q.open(); !q.eof(); q.next()) {
        SlipYtd y;
        y.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
        y.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
        y.grossWage = q.money(QStringLiteral("GROSS_WAGE"));
        y.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
        y.nettWage = q.money(QStringLiteral("NETT_WAGE"));
        y.fwl = q.money(QStringLiteral("FWL"));
        y.totalCpf = q.money(QStringLiteral("TOTALCPF"));
        out.insert(q.text(QStringLiteral("EMPCODE")).toUpper(), y);
    }
    return out;
}

QHash<QString, QList<SlipDetailRow>> runLoadDetail(db::Database& db, const TextPayslipRunParams& p,
                                                   const QStringList& cycles)
{
    const db::Dialect& d = db.dialect();
    const bool both = p.choices.payPeriod == SlipPayPeriod::MidAndEndMonth;
    QString sql;
    const QString from = QStringLiteral(" FROM PAYSLIP P JOIN P_HTRX H ON H.PERIOD = P.PERIOD AND H.CYCLE = P.CYCLE"
                                        " AND H.EMPCODE = P.EMP_NO WHERE P.USERID = :USERID AND P.PERIOD = :PERIOD")
                       + SlipCycleCondition(QStringLiteral("P.CYCLE"), cycles);
    if (both) {
        // One line per line code whatever cycles it came from: the pay
        // records' own figures differ between the halves, so they are not
        // grouped on.
        sql = QStringLiteral("SELECT P.EMP_NO, P.PRTLINE, P.DESC1, P.RATE1, P.TYPE1, P.TYPE2, P.DESC2, P.RATE2, P.IS_OT,"
                             " MAX(H.DAILY_RATE) AS DAILY_RATE, MAX(H.HOURLY_RATE) AS HOURLY_RATE, P.PERIOD, ")
            + d.moneySum(QStringLiteral("P.HOURS")) + QStringLiteral(" AS HOURS, ") + d.moneySum(QStringLiteral("P.DAYS"))
            + QStringLiteral(" AS DAYS, ") + d.moneySum(QStringLiteral("P.AMT1")) + QStringLiteral(" AS AMT1, ")
            + d.moneySum(QStringLiteral("P.AMT2")) + QStringLiteral(" AS AMT2, MIN(P.ID) AS FIRST_ID") + from
            + QStringLiteral(" GROUP BY P.EMP_NO, P.PRTLINE, P.DESC1, P.RATE1, P.TYPE1, P.TYPE2, P.DESC2, P.RATE2, P.IS_OT,"
                             " P.PERIOD ORDER BY P.EMP_NO, P.PRTLINE, FIRST_ID");
    } else {
        sql = QStringLiteral("SELECT P.EMP_NO, P.PRTLINE, P.DESC1, P.RATE1, P.TYPE1, P.TYPE2, P.DESC2, P.RATE2, P.IS_OT,"
                             " H.PAYDAY, H.DAILY_RATE, H.HOURLY_RATE, P.PERIOD, P.CYCLE, P.HOURS, P.DAYS, P.AMT1, P.AMT2")
            + from + QStringLiteral(" ORDER BY P.EMP_NO, P.PRTLINE, P.ID");
    }
    db::Query q(db, sql);
    q.bind(QStringLiteral("USERID"), p.userId);
    q.bind(QStringLiteral("PERIOD"), p.period);
    SlipBindCycles(q, cycles);
    QHash<QString, QList<SlipDetailRow>> out;
    for (q.open(); !q.eof(); q.next()) {
        SlipDetailRow r;
        r.prtLine = q.text(QStringLiteral("PRTLINE"));
        r.desc1 = q.text(QStringLiteral("DESC1"));
        r.type1 = q.text(QStringLiteral("TYPE1"));
        r.desc2 = q.text(QStringLiteral("DESC2"));
        r.type2 = q.text(QStringLiteral("TYPE2"));
        r.isOt = q.text(QStringLiteral("IS_OT"));
        r.rate1 = q.text(QStringLiteral("RATE1"));
        r.rate2 = q.text(QStringLiteral("RATE2"));
        r.hours = runCount(q, QStringLiteral("HOURS"));
        r.days = runCount(q, QStringLiteral("DAYS"));
        r.amt1 = runAmount(q, QStringLiteral("AMT1"));
        r.amt2 = runAmount(q, QStringLiteral("AMT2"));
        r.dailyRate = q.money(QStringLiteral("DAILY_RATE"));
        r.hourlyRate = q.money(QStringLiteral("HOURLY_RATE"));
        out[q.text(QStringLiteral("EMP_NO")).toUpper()].append(r);
    }
    return out;
}

QHash<QString, QList<Money>> runLoadCheques(db::Database& db, const TextPayslipRunParams& p, const QStringList& cycles)
{
    db::Query q(db, QStringLiteral("SELECT EMPCODE, CHEQNO FROM P_HTRX WHERE PERIOD = :PERIOD")
                        + SlipCycleCondition(QStringLiteral("CYCLE"), cycles)
                        + QStringLiteral(" AND CHEQNO <> 0 ORDER BY EMPCODE, CYCLE"));
    q.bind(QStringLiteral("PERIOD"), p.period);
    SlipBindCycles(q, cycles);
    QHash<QString, QList<Money>> out;
    for (q.open(); !q.eof(); q.next())
        out[q.text(QStringLiteral("EMPCODE")).toUpper()].append(q.money(QStringLiteral("CHEQNO")));
    return out;
}

QHash<QString, SlipMidMonth> runLoadMidMonth(db::Database& db, const QString& period)
{
    db::Query q(db, QStringLiteral("SELECT EMPCODE, NETT_WAGE, GROSS_WAGE, CPF_WAGE, CPFEMPER, TOTAL_CPF, FWL, PAYDAY,"
                                   " BANKAMT, CHEQAMT, CASHAMT FROM P_HTRX WHERE PERIOD = :PERIOD AND CYCLE = 'M'"));
    q.bind(QStringLiteral("PERIOD"), period);
    QHash<QString, SlipMidMonth> out;
    for (q.open(); !q.eof(); q.next()) {
        SlipMidMonth m;
        m.nettWage = q.money(QStringLiteral("NETT_WAGE"));
        m.grossWage = q.money(QStringLiteral("GROSS_WAGE"));
        m.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
        m.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
        m.totalCpf = q.money(QStringLiteral("TOTAL_CPF"));
        m.fwl = q.money(QStringLiteral("FWL"));
        m.payDay = q.money(QStringLiteral("PAYDAY"));
        m.bankAmount = q.money(QStringLiteral("BANKAMT"));
        m.chequeAmount = q.money(QStringLiteral("CHEQAMT"));
        m.cashAmount = q.money(QStringLiteral("CASHAMT"));
        out.insert(q.text(QStringLiteral("EMPCODE")).toUpper(), m);
    }
    return out;
}

QHash<QString, QList<SlipBankAccount>> runLoadBanks(db::Database& db)
{
    db::Query q(db, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, PERCENT, AMOUNT"
                                   " FROM EMP_BNK ORDER BY EMP_CODE, RID"));
    QHash<QString, QList<SlipBankAccount>> out;
    for (q.open(); !q.eof(); q.next()) {
        SlipBankAccount b;
        b.bankId = q.text(QStringLiteral("BANK_ID"));
        b.branch = q.text(QStringLiteral("BANK_BRANCH"));
        b.accountNo = q.text(QStringLiteral("BANK_AC_NO"));
        b.bankCode = q.text(QStringLiteral("BANK_CODE"));
        b.percent = q.money(QStringLiteral("PERCENT"));
        b.amount = q.money(QStringLiteral("AMOUNT"));
        out[q.text(QStringLiteral("EMP_CODE")).toUpper()].append(b);
    }
    return out;
}

struct RunPayGroupRow {
    QDate start, mid, end, otStart, otMid, otEnd;
};

QHash<QString, RunPayGroupRow> runLoadPayGroups(db::Database& db, const QString& period)
{
    db::Query q(db, QStringLiteral("SELECT PAY_GROUP, TOTAL, START_DATE, MID_DATE, END_DATE, OT_START_DATE, OT_MID_DATE,"
                                   " OT_END_DATE FROM PGRP_TRX WHERE PERIOD = :PERIOD ORDER BY PAY_GROUP, RID"));
    q.bind(QStringLiteral("PERIOD"), period);
    QHash<QString, RunPayGroupRow> out;
    for (q.open(); !q.eof(); q.next()) {
        QString key = q.text(QStringLiteral("PAY_GROUP"));
        if (key == QLatin1String("WEEKLY"))
            key += u'#' + QString::number(q.money(QStringLiteral("TOTAL")).units());
        if (out.contains(key))
            continue;
        out.insert(key, {q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("MID_DATE")),
                         q.date(QStringLiteral("END_DATE")), q.date(QStringLiteral("OT_START_DATE")),
                         q.date(QStringLiteral("OT_MID_DATE")), q.date(QStringLiteral("OT_END_DATE"))});
    }
    return out;
}

QHash<QString, Money> runLoadMedisave(db::Database& db, const QString& period)
{
    QHash<QString, Money> out;
    if (!db.tableExists(QStringLiteral("MEDISAVE")))
        return out;
    db::Query q(db, QStringLiteral("SELECT EMPCODE, MEDISAVE FROM MEDISAVE WHERE PERIOD = :PERIOD"));
    q.bind(QStringLiteral("PERIOD"), period);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(QStringLiteral("EMPCODE")).toUpper(), q.money(QStringLiteral("MEDISAVE")));
    return out;
}

// The employee's bank transfers of the period (the run's cycles), one per
// bank, account and currency.
QHash<QString, QList<SlipBankTransfer>> runLoadTransfers(db::Database& db, const TextPayslipRunParams& p,
                                                         const QStringList& cycles)
{
    const db::Dialect& d = db.dialect();
    db::Query q(db, QStringLiteral("SELECT T.EMPCODE, T.BANK_NAME, T.BANK_AC_NO, T.CURR_CODE, ")
                        + d.moneySum(QStringLiteral("T.BANK_AMT")) + QStringLiteral(" AS BANK_AMT, ")
                        + d.moneySum(QStringLiteral("T.TRAN_AMT")) + QStringLiteral(" AS TRAN_AMT, MAX(T.EX_RATE) AS EX_RATE,"
                                                                    " E.LOCAL_CURR_CODE, E.FCURR_CODE FROM BANKTRX T"
                                                                    " LEFT JOIN EMPLOYEE E ON E.EMP_NO = T.EMPCODE"
                                                                    " WHERE T.PERIOD = :PERIOD")
                        + SlipCycleCondition(QStringLiteral("T.CYCLE"), cycles)
                        + QStringLiteral(" GROUP BY T.EMPCODE, T.PERIOD, T.BANK_NAME, T.BANK_AC_NO, T.CURR_CODE,"
                                         " E.LOCAL_CURR_CODE, E.FCURR_CODE ORDER BY T.EMPCODE, T.BANK_NAME, T.BANK_AC_NO"));
    q.bind(QStringLiteral("PERIOD"), p.period);
    SlipBindCycles(q, cycles);
    QHash<QString, QList<SlipBankTransfer>> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString currency = q.text(QStringLiteral("LOCAL_CURR_CODE")) == QLatin1String("T")
                                     ? QStringLiteral("SGD") : q.text(QStringLiteral("FCURR_CODE"));
        SlipBankTransfer t;
        t.bank = QStringLiteral("Bank:") + q.text(QStringLiteral("BANK_NAME")) + QStringLiteral(" AC#:")
               + q.text(QStringLiteral("BANK_AC_NO"));
        t.source = currency + slipRight(q.money(QStringLiteral("TRAN_AMT")).toString(2), 11);
        t.rate = q.money(QStringLiteral("EX_RATE")).toString(4);
        t.payout = q.text(QStringLiteral("CURR_CODE")) + slipRight(q.money(QStringLiteral("BANK_AMT")).toString(2), 9);
        out[q.text(QStringLiteral("EMPCODE")).toUpper()].append(t);
    }
    return out;
}

QString runLocation(db::Database& db)
{
    const db::Value v = db::Query::scalar(
        db, QStringLiteral("SELECT PARAMETER FROM CUSTOM WHERE PROGRAM = 'LOCATIONID' AND PARAMETER = 'ZJK' ORDER BY RID"));
    return v.asString();
}

bool runEPayslipMode(db::Database& db, const TextPayslipRunParams& p, const Variants& flags)
{
    bool on = p.settingsFilePayslip
           || common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("PAYSLIP")) == QLatin1String("PAYSLIP");
    if (!on && !p.programFolder.isEmpty()) {
        const QDir dir(p.programFolder);
        on = QFileInfo::exists(dir.filePath(QStringLiteral("GLENVARD.EXE")))
          || QFileInfo::exists(dir.filePath(QStringLiteral("TRESKOVA.EXE")));
    }
    if (on && !p.choices.generateEPayslip && !flags.ePayslipMakerAlways)
        on = false;
    return on;
}

void runStoreEPayslip(db::Database& db, const TextPayslipRunParams& p, const QString& empCode, const QString& cycle,
                      const QString& text)
{
    const int n = db::Query::run(db,
                                 QStringLiteral("UPDATE TPAYSLIP SET PAYSLIP = :PAYSLIP WHERE EMPCODE = :EMPCODE"
                                                " AND PERIOD = :PERIOD AND CYCLE = :CYCLE"),
                                 {{QStringLiteral("PAYSLIP"), text}, {QStringLiteral("EMPCODE"), empCode},
                                  {QStringLiteral("PERIOD"), p.period}, {QStringLiteral("CYCLE"), cycle}});
    if (n == 0)
        db::Query::run(db,
                       QStringLiteral("INSERT INTO TPAYSLIP (EMPCODE, PERIOD, CYCLE, USERID, PAYSLIP)"
                                      " VALUES (:EMPCODE, :PERIOD, :CYCLE, :USERID, :PAYSLIP)"),
                       {{QStringLiteral("EMPCODE"), empCode}, {QStringLiteral("PERIOD"), p.period},
                        {QStringLiteral("CYCLE"), cycle}, {QStringLiteral("USERID"), p.userId},
                        {QStringLiteral("PAYSLIP"), text}});
}

// A failed write of the payslip file ends the run; other failures end
// only the employee's payslip.
class RunFileError : public Error {
public:
    using Error::Error;
};

// Lines into the file, CR LF each, as the printers' single-byte text; the
// file is in place only once close() has written, synced and renamed it.
class RunTextFile {
public:
    RunTextFile(const QString& path, DiskRoom* room) : file_(open(path, room)) {}
    void write(const QStringList& lines)
    {
        for (const QString& l : lines) {
            buffer_ += l.toLatin1();
            buffer_ += "\r\n";
        }
        if (buffer_.size() > (1 << 16))
            flush();
    }
    void flush()
    {
        try {
            file_.write(buffer_);
        } catch (const FileWriteError& e) {
            throw RunFileError(QStringLiteral("Write File error ") + e.message());
        }
        buffer_.clear();
    }
    void close()
    {
        flush();
        try {
            file_.commit();
        } catch (const FileWriteError& e) {
            throw RunFileError(QStringLiteral("Write File error ") + e.message());
        }
    }

private:
    static SafeFile open(const QString& path, DiskRoom* room)
    {
        try {
            return SafeFile(path, room);
        } catch (const FileWriteError& e) {
            throw RunFileError(QStringLiteral("Write File error ") + e.message());
        }
    }
    SafeFile file_;
    QByteArray buffer_;
};

} // namespace

QStringList SlipCycleSet(const TextSlipChoices& c)
{
    QStringList out;
    switch (c.payPeriod) {
    case SlipPayPeriod::MidMonth: out << QStringLiteral("M"); break;
    case SlipPayPeriod::EndMonth: out << QStringLiteral("E"); break;
    case SlipPayPeriod::SpecialPeriod: out << QStringLiteral("S"); break;
    case SlipPayPeriod::BonusPeriod: out << QStringLiteral("B"); break;
    case SlipPayPeriod::MidAndEndMonth: out << QStringLiteral("E") << QStringLiteral("M"); break;
    case SlipPayPeriod::FirstClaim: out << QStringLiteral("C"); break;
    case SlipPayPeriod::SecondClaim: out << QStringLiteral("D"); break;
    case SlipPayPeriod::AllRun: return {};
    default: out << QString::number(int(c.payPeriod) - int(SlipPayPeriod::Week1) + 1); break;
    }
    auto add = [&](bool on, const QString& code) {
        if (on && !out.contains(code))
            out << code;
    };
    add(c.bonus, QStringLiteral("B"));
    add(c.special, QStringLiteral("S"));
    add(c.firstClaim, QStringLiteral("C"));
    add(c.secondClaim, QStringLiteral("D"));
    for (int i = 0; i < 5; ++i)
        add(c.weeks[i], QString::number(i + 1));
    return out;
}

QString EPayslipCycleCode(SlipPayPeriod p)
{
    switch (p) {
    case SlipPayPeriod::MidMonth: return QStringLiteral("M");
    case SlipPayPeriod::SpecialPeriod: return QStringLiteral("S");
    case SlipPayPeriod::BonusPeriod: return QStringLiteral("B");
    case SlipPayPeriod::FirstClaim: return QStringLiteral("C");
    case SlipPayPeriod::SecondClaim: return QStringLiteral("D");
    default: return QStringLiteral("E");
    }
}

int SlipDetailCapacity(const TextSlipChoices& c, const Variants& cu, const QString& location)
{
    const int C = c.controlSize;
    int n = C == 22 ? 21 : C == 17 ? 12 : 23;
    if (cu.customFormatLineLess && c.customFormat)
        n -= 1;
    if (cu.compactOwnFormat && c.customFormat)
        n -= 1;
    if (cu.fourLinesShorterDetail)
        n -= 4;
    else if (cu.twentyOneLineDetail)
        n = 21;
    if (cu.lqPrinterForm)
        n = 17;
    if (cu.fiveLineTopMargin)
        n = 18;
    if (cu.ruledSummaryBox)
        n = 18;
    if (cu.nineteenLineThreeMargin)
        n = 19;
    if (cu.nineteenLineNoGraphicalGap)
        n = 19;
    else if (cu.claimSection && C == 29)
        n = 18;
    if (cu.claimSection && C == 17)
        n = 10;
    if (cu.branchLeaveSlip) {
        n -= 11;
    } else if (cu.leaveSection) {
        n = c.printer == SlipPrinter::Graphical ? 18 : 20;
        if (c.cpfOption == SlipCpfOption::BothEeEr)
            n -= 1;
    }
    if (location == QLatin1String("ZJK"))
        n -= 3;
    if (!c.oldFormat) {
        const bool davu = cu.daysWorkedSlip;
        if (C == 22)
            n -= 1;
        else if (c.payslipCtrlSize == 29)
            n -= 1;
        else if (c.payslipCtrlSize == 17)
            n -= (c.printApproval && !davu) ? 1 : 0;
        else if (!davu)
            n -= 1;
    }
    n += cu.extraDetailLines;
    n = qint8(n);   // a signed 8-bit count
    return n < 1 ? 12 : n;
}

int PayslipGapLineCount(const TextSlipChoices& c, const Variants& cu, SlipGapState& g, int marginLines)
{
    if (cu.compactOwnFormat)
        return 0;
    if (c.printer == SlipPrinter::Graphical) {
        if (cu.nineteenLineNoGraphicalGap)
            return 0;
        if (c.newPagePerEmployee && (c.paperChoice == 0 || c.paperChoice == 1))
            return c.payslipCtrlSize == 17 ? 0 : 2;
        if (c.paperChoice == 2)
            return c.payslipCtrlSize == 17 ? 0 : 2;
        if (!g.toggle) {
            g.toggle = true;
            return 1;
        }
        g.toggle = false;
        if (marginLines > 0)
            return marginLines;
        if (c.payslipCtrlSize == 17)
            return cu.branchLeaveSlip || cu.addressHeaderSlip ? 12 : 16;
        return 1;
    }
    if (c.payslipGap != 9)
        return qMax(0, c.payslipGap);
    if (++g.counter == 16) {
        g.counter = 1;
        g.toggle = true;
        return 9;
    }
    if (g.toggle) {
        g.toggle = false;
        return 9;
    }
    g.toggle = true;
    return 10;
}

namespace {

// The captions the customer and the choices give the run's slips.
void runSlipLabels(TextSlipState& s, const TextPayslipRunParams& p)
{
    if (s.flags.earningsWithReimbursement) {
        s.labels.earnings = QStringLiteral("EARNINGS + REIMBURSEMENT");
        s.labels.earningsTotal = QStringLiteral("TOTAL EARNINGS+REIMBURSEMENT");
    }
    if (p.choices.customFormat) {
        s.labels.earnings = QStringLiteral("TOTAL SALARY");
        s.labels.earningsTotal = QStringLiteral("TOTAL SALARY  ");
    }
    if (!p.choices.printYtd)
        s.labels.balance.clear();
    else if (!p.choices.balanceCaption.isEmpty())
        s.labels.balance = p.choices.balanceCaption;
}

// The employee's e-payslip row of the run, none for one the company withholds.
void runStoreEmployeeEPayslip(db::Database& db, const TextPayslipRunParams& p, const Variants& cu, const QString& empCode,
                              const QString& eCycle, bool customRows, const QStringList& memo)
{
    db.begin();
    try {
        if (customRows)
            WriteCustomPayslipRows(db, empCode, p.period, eCycle, memo);
        // Employees the company marks in EMPMISC get no e-payslip row.
        bool withheld = false;
        if (cu.withholdsMarkedEPayslips) {
            withheld = db::Query::scalar(db, QStringLiteral("SELECT BOOLEAN1 FROM EMPMISC WHERE EMP_NO = :E"),
                                         {{QStringLiteral("E"), empCode}})
                           .asBool();
        }
        if (withheld)
            db::Query::run(db, QStringLiteral("DELETE FROM TPAYSLIP WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"),
                           {{QStringLiteral("E"), empCode}, {QStringLiteral("P"), p.period},
                            {QStringLiteral("C"), eCycle}});
        else
            runStoreEPayslip(db, p, empCode, eCycle, memo.join(QStringLiteral("\r\n")));
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

// The pay group's period of the slip (a week's for the weekly runs) and the
// overtime period, the company's own where the group has none.
void runPeriodsOf(const QHash<QString, RunPayGroupRow>& groups, const TextPayslipRunParams& p, const SlipEmployee& emp,
                  std::optional<SlipPayGroupPeriod>& pg, std::optional<SlipOvertimeRow>& ot)
{
    const bool week = p.choices.payPeriod >= SlipPayPeriod::Week1 && p.choices.payPeriod <= SlipPayPeriod::Week5;
    const QString groupKey = week ? QStringLiteral("WEEKLY#%1").arg(int(p.choices.payPeriod) - int(SlipPayPeriod::Week1) + 1)
                                  : emp.payGroup;
    if (groups.contains(groupKey)) {
        const RunPayGroupRow& g = groups[groupKey];
        pg = SlipPayGroupPeriod{g.start, g.mid, g.end};
    }
    if (groups.contains(emp.payGroup) && groups[emp.payGroup].otStart.isValid()) {
        const RunPayGroupRow& g = groups[emp.payGroup];
        ot = SlipOvertimeRow{g.otStart, g.otMid, g.otEnd};
    } else if (groups.contains(QStringLiteral("OVERTIME"))) {
        const RunPayGroupRow& g = groups[QStringLiteral("OVERTIME")];
        ot = SlipOvertimeRow{g.start, g.mid, g.end};
    }
}

} // namespace

TextPayslipRunResult RunTextPayslips(db::Database& db, const TextPayslipRunParams& p, ui::Progress& progress,
                                     ui::Prompt& prompt, bankfile::ErrorLogPrinter* errorPrinter)
{
    TextPayslipRunResult result;
    TextSlipState s;
    s.choices = p.choices;
    s.labels = p.labels;
    s.customer = p.customer;
    s.flags = Variants::of(p.customer);
    s.period = p.period;
    s.sessionCycle = p.sessionCycle;
    s.companyName = p.companyName;
    s.location = runLocation(db);
    s.showFull = common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("SHOW_FULL")) == QLatin1String("YES");

    bankfile::ExportErrorLog log(db, p.userId);
    log.clear();

    const Variants& cu = s.flags;
    runSlipLabels(s, p);
    const int year = p.period.left(4).toInt(), month = p.period.mid(4, 2).toInt();
    s.periodStart = QDate(year, month, 1);
    s.periodEnd = s.periodStart.addMonths(1).addDays(-1);
    s.ePayslip = runEPayslipMode(db, p, s.flags);
    const QString eCycle = EPayslipCycleCode(p.choices.payPeriod);
    s.detailCapacity = SlipDetailCapacity(p.choices, cu, s.location);
    s.variants = SlipSummaryVariantsOf(cu, s.location);
    if (s.variants.trelvoLine) {
        s.trelvoCompany = common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("COM")).trimmed();
        s.trelvoUen = common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("UEN")).trimmed();
        s.trelvoEan = common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("EAN")).trimmed();
    }
    const QStringList cycles = SlipCycleSet(p.choices);
    SlipSectionReader sections(db, prompt, {p.userId, p.period, p.sessionCycle, cycles, p.anniversaryLeave}, s.variants, s.flags,
                               p.customer);
    const bool customRows =
        s.ePayslip && common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("CUSTOM_PAYSLIP")) == QLatin1String("YES");

    QDir().mkpath(p.workFolder);
    result.filePath = QDir(p.workFolder).filePath(QStringLiteral("payslip.txt"));
    RunTextFile file(result.filePath, p.diskRoom);

    progress.setText(QStringLiteral("Prepare SQL QueryYTDTrx."));
    const QHash<QString, SlipYtd> ytd = runLoadYtd(db, p.period);
    progress.setText(QStringLiteral("Prepare QueryPSDetail SQL."));
    const QHash<QString, QList<SlipDetailRow>> details = runLoadDetail(db, p, cycles);
    const QHash<QString, QList<Money>> cheques = runLoadCheques(db, p, cycles);
    const QHash<QString, SlipMidMonth> mids = runLoadMidMonth(db, p.period);
    const QHash<QString, QList<SlipBankAccount>> banks = runLoadBanks(db);
    const QHash<QString, RunPayGroupRow> groups = runLoadPayGroups(db, p.period);
    const QHash<QString, Money> medisave = runLoadMedisave(db, p.period);
    const bool foreignSummary =
        common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("GRELDIN")) == QLatin1String("YES");
    const QHash<QString, QList<SlipBankTransfer>> transfers =
        foreignSummary ? runLoadTransfers(db, p, cycles) : QHash<QString, QList<SlipBankTransfer>>();
    RunCodeDescriptions codes(db);
    s.codes = &codes;

    progress.setText(QStringLiteral("Prepare QueryPayslip SQL."));
    db::Query sel(db, runSelectionSql(db, p, cycles));
    sel.bind(QStringLiteral("USERID"), p.userId);
    sel.bind(QStringLiteral("PERIOD"), p.period);
    SlipBindCycles(sel, cycles);
    const QString range = runRangeColumn(p.choices.sortChoice);
    if (!range.isEmpty() && !p.choices.fromEmployee.isEmpty())
        sel.bind(QStringLiteral("RANGE_FROM"), p.choices.fromEmployee);
    if (!range.isEmpty() && !p.choices.toEmployee.isEmpty())
        sel.bind(QStringLiteral("RANGE_TO"), p.choices.toEmployee);
    p.employeeFilter.bindTo(sel);
    QList<SlipEmployee> employees;
    try {
        for (sel.open(); !sel.eof(); sel.next())
            employees << runEmployee(sel);
    } catch (const db::DbError& e) {
        throw Error(e.message() + QStringLiteral(" ") + sel.sql());
    }

    SlipGapState gap;
    gap.toggle = p.separatorToggle;
    progress.start(int(employees.size()), QStringLiteral("Prepare Payslip"));
    for (const SlipEmployee& emp : employees) {
        progress.setText(QStringLiteral("Prepare Payslip Employee #") + emp.empCode);
        const QString key = emp.empCode.toUpper();
        s.emp = emp;
        if (p.openPassword && !emp.ePass.isEmpty())
            s.emp.ePass = p.openPassword(emp.ePass);
        s.ytd = ytd.contains(key) ? std::optional<SlipYtd>(ytd.value(key)) : std::nullopt;
        s.mid = mids.contains(key) ? std::optional<SlipMidMonth>(mids.value(key)) : std::nullopt;
        s.banks = banks.value(key);
        s.chequeNumbers = cheques.value(key);
        s.medisave = medisave.value(key);
        s.totals = SlipTotals{};
        ++gap.perPage;

        const SlipLeaveFigure figure = sections.leaveFigure(emp);

        std::optional<SlipPayGroupPeriod> pg;
        std::optional<SlipOvertimeRow> ot;
        runPeriodsOf(groups, p, emp, pg, ot);

        SlipLines slip;
        QStringList warnings;
        try {
            sections.read(s, warnings);
            auto header = [&]() {
                if (cu.branchLeaveSlip)
                    return WritePlombHeader(s);
                if (cu.addressHeaderSlip)
                    return WriteAddressHeader(s);
                SetSlipPeriodDates(s, pg);
                return WriteStandardHeader(s);
            };
            auto gapLines = [&]() {
                SlipLines g;
                const int n = PayslipGapLineCount(p.choices, cu, gap, p.marginLines);
                const bool fendrill = cu.lqPrinterForm && !p.choices.lqEpson300;
                for (int i = 0; i < n; ++i) {
                    g.memo << blanks(96);
                    if (!fendrill) {
                        g.file << blanks(96);
                    } else if (i == 1) {
                        if (gap.perPage == 1) {
                            g.file << blanks(96) << blanks(96) << blanks(96);
                        } else if (gap.perPage == 2) {
                            g.file << QStringLiteral("\f") + blanks(95);
                            gap.perPage = 0;
                        }
                    }
                }
                return g;
            };
            auto summary = [&]() {
                if (!foreignSummary)
                    return WriteSummaryBox(s, figure, &warnings);
                SlipLines f;
                f.file = WriteForeignPaySummary(s, transfers.value(key));
                return f;
            };
            SetSlipOvertimePeriod(s, ot);
            slip.append(header());
            slip.append(WriteDetailLines(s, details.value(key), [&]() {
                SlipLines page = summary();
                page.append(gapLines());
                page.append(header());
                return page;
            }));
            slip.append(summary());
            slip.append(gapLines());
            file.write(slip.file);
            for (const QString& w : warnings) {
                prompt.warning(w);
                result.messages << w;
            }
            if (s.ePayslip)
                runStoreEmployeeEPayslip(db, p, cu, emp.empCode, eCycle, customRows, slip.memo);
            const Money printed = s.totals.earnings + s.totals.deductions;
            if (printed != emp.nettWage) {
                log.append(QStringLiteral("Employee# ") + emp.empCode
                           + QStringLiteral(" CheckSum Validation failed.Please check the payslip details.!")
                           + common::formatText(QStringLiteral(" Check sum Value : %5.2f   Nett Wages : %5.2f "),
                                                {printed, emp.nettWage}));
                result.checksumFailures << common::formatText(QStringLiteral("%s (printed %n, nett wage %n)"),
                                                              {emp.empCode, printed, emp.nettWage});
            }
            ++result.payslips;
        } catch (const RunFileError&) {
            throw;
        } catch (const Error& e) {
            log.append(QStringLiteral("Employee# ") + emp.empCode + QStringLiteral(" ") + e.message());
        }
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
    }
    progress.end();
    file.close();
    result.errorRows = log.count();
    if (result.errorRows > 0 && errorPrinter)
        errorPrinter->print(QStringLiteral("ERROR LISTING"), log.messages());
    return result;
}

namespace {

SlipPayPeriod runPayPeriodOf(PayslipRunKind k)
{
    switch (k) {
    case PayslipRunKind::MidMonth: return SlipPayPeriod::MidMonth;
    case PayslipRunKind::EndMonth: return SlipPayPeriod::EndMonth;
    case PayslipRunKind::SpecialPeriod: return SlipPayPeriod::SpecialPeriod;
    case PayslipRunKind::BonusPeriod: return SlipPayPeriod::BonusPeriod;
    case PayslipRunKind::MidAndEndMonth: return SlipPayPeriod::MidAndEndMonth;
    case PayslipRunKind::AllRun: return SlipPayPeriod::AllRun;
    case PayslipRunKind::FirstClaim: return SlipPayPeriod::FirstClaim;
    case PayslipRunKind::SecondClaim: return SlipPayPeriod::SecondClaim;
    default:
        return SlipPayPeriod(int(SlipPayPeriod::Week1) + int(k) - int(PayslipRunKind::Week1));
    }
}

// A label text of the company's, fitted to the width the payslip gives it;
// a blank text keeps the standard caption (as the line table's labels do),
// since the totals are counted by their captions.
void runLabel(QString& label, const QString& text, int width)
{
    label = slipLeft(text.trimmed().isEmpty() ? label.trimmed() : text, width);
}

} // namespace

TextSlipChoices TextSlipChoicesFrom(db::Database& db, const PayslipRunOptions& o, const QString& periodYear,
                                    int controlSize, int pitch, SlipTextLabels* labels)
{
    TextSlipChoices c;
    c.pitch = pitch;
    c.controlSize = controlSize;
    c.printer = SlipPrinter(int(o.outputType));
    c.payPeriod = runPayPeriodOf(o.runKind);
    c.sortChoice = int(o.sort);
    c.fromEmployee = o.rangeFrom;
    c.toEmployee = o.rangeTo;
    c.bonus = o.bonus;
    c.special = o.special;
    c.firstClaim = o.firstClaim;
    c.secondClaim = o.secondClaim;
    for (int i = 0; i < 5; ++i)
        c.weeks[i] = o.weeks[i];
    c.payDate = o.payDate;
    c.oldFormat = o.oldFormat;
    c.excludeFwl = o.excludeFwl;
    c.printMedisave = o.printMedisave;
    c.printBankAmount = o.printBankPayment;
    c.printThirdBank = o.printThirdBank;
    c.printEPassword = o.printPasswordFooter;
    c.printOvertimePeriod = o.printOvertimePeriod;
    c.printBasic = o.printBasic;
    c.printCategoryCode = o.printCategoryCode;
    c.printOccupation = o.printOccupation;
    c.printOldSalary = o.printOldSalary;
    c.excludeNonPositive = o.excludeNonPositiveNett;
    c.newPagePerEmployee = o.newPagePerEmployee;
    c.generateEPayslip = o.generateEPayslip;
    c.lqEpson300 = o.lqEpson300;
    c.paperChoice = o.outputType == PayslipOutputType::Graphical ? int(o.paperType) : -1;
    c.payslipCtrlSize = o.paperSize;

    db::Query para(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    para.open();
    if (!para.eof()) {
        const int format = int(para.integer(QStringLiteral("NUMERIC5")));
        c.customFormat = format == 1;
        c.midMonthFormat = format == 2;
        c.currentMonthBalance = para.text(QStringLiteral("LEAVE_STATUS")) == QLatin1String("D");
        const QString mvc = para.text(QStringLiteral("CHAR1"));
        c.mvcOption = mvc == QLatin1String("1") ? QStringLiteral("MVC") : mvc == QLatin1String("5") ? QStringLiteral("MVC%") : QString();
        // Stored inverted: a false BOOLEAN4 is a ticked "Remove Payslip Lines ?".
        c.removeLines = !para.isNull(QStringLiteral("BOOLEAN4")) && !para.boolean(QStringLiteral("BOOLEAN4"));
        c.printSdf = para.boolean(QStringLiteral("BOOLEAN1"));
        c.printNplRate = para.integer(QStringLiteral("NUMERIC1")) == 0;
        c.printMidAdvance = para.boolean(QStringLiteral("BOOLEAN5"));
        QString cpf = para.text(QStringLiteral("CHAR2"));
        if (cpf.isEmpty())
            cpf = para.boolean(QStringLiteral("BOOLEAN3")) ? QStringLiteral("1") : QStringLiteral("3");
        c.cpfOption = cpf == QLatin1String("1") ? SlipCpfOption::CurErYtdEr
                    : cpf == QLatin1String("2") ? SlipCpfOption::CurErYtdEe
                    : cpf == QLatin1String("4") ? SlipCpfOption::BothEeEr
                                                : SlipCpfOption::Total;
        c.thirdLine = para.text(QStringLiteral("CHAR5"));
        c.printWorkingDays = para.integer(QStringLiteral("NUMERIC2")) == 1;
        c.ytdWithoutCurrentTaken = para.text(QStringLiteral("CHAR4")) == QLatin1String("Y");
        c.balanceCaption = para.text(QStringLiteral("FIELD2"));
        if (labels) {
            runLabel(labels->basic, para.text(QStringLiteral("BASIC")), 18);
            runLabel(labels->grossWage, para.text(QStringLiteral("GROSS_WAGE")), 10);
            runLabel(labels->nettWage, para.text(QStringLiteral("NETT_WAGE")), 9);
            runLabel(labels->cpfWage, para.text(QStringLiteral("CPF_WAGE")), 9);
            runLabel(labels->nplTotal, para.text(QStringLiteral("TOTAL_NPL")), 15);
            runLabel(labels->otTotal, para.text(QStringLiteral("TOTAL_OT")), 15);
            runLabel(labels->shiftTotal, para.text(QStringLiteral("TOTAL_SHIFT")), 15);
            runLabel(labels->restDayTotal, para.text(QStringLiteral("TOTAL_RESTDAY")), 15);
            runLabel(labels->cpfFwl, para.text(QStringLiteral("CPF_FWL")), 10);
        }
    }
    db::Query p1(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"));
    p1.bind(QStringLiteral("YEAR"), periodYear);
    p1.open();
    if (!p1.eof()) {
        auto flag = [&](const char* column) { return p1.text(QLatin1String(column)) == QLatin1String("T"); };
        c.messageFromEmployee = p1.text(QStringLiteral("PAYSLIP_MSG")) == QLatin1String("0");
        c.printAnnualLeave = flag("PAYSLIP_ANLV_FLAG");
        c.printSickLeave = flag("PAYSLIP_SKLV_FLAG");
        c.printApproval = flag("PAYSLIP_LAST_LINE");
        c.printYtd = flag("PAYSLIP_PRN_YTD");
        c.printBankCode = flag("PAYSLIP_PRN_BNKCODE");
        c.printOtRates = flag("PAYSLIP_PRN_OTRATE");
        c.payMessage1 = p1.text(QStringLiteral("PAY_MESSAGE1"));
        c.payMessage2 = p1.text(QStringLiteral("PAY_MESSAGE2"));
        c.oeaIra = p1.text(QStringLiteral("OEA_IRA"));
        if (p1.hasColumn(QStringLiteral("PAYSLIP_GAP")))
            c.payslipGap = int(p1.integer(QStringLiteral("PAYSLIP_GAP")));
    }
    return c;
}

TextPayslipEngine::TextPayslipEngine(db::Database& db, TextPayslipRunParams params, ui::Progress& progress,
                                     ui::Prompt& prompt, bankfile::ErrorLogPrinter* errorPrinter)
    : db_(db), params_(std::move(params)), progress_(progress), prompt_(prompt), errorPrinter_(errorPrinter)
{
}

QString TextPayslipEngine::runTextPayslips(const PayslipRunOptions& options, int controlSize, int pitch)
{
    TextPayslipRunParams p = params_;
    p.choices = TextSlipChoicesFrom(db_, options, p.period.left(4), controlSize, pitch, &p.labels);
    last_ = RunTextPayslips(db_, p, progress_, prompt_, errorPrinter_);
    return last_.filePath;
}

} // namespace velto::payslip
