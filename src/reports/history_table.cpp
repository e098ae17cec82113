#include "reports/history_table.h"

#include "common/records/pay_helpers.h"
#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "reports/customer_variants.h"
#include "reports/report_log.h"
#include "reports/report_titles.h"
#include "reports/run_codes.h"
#include "statutory/cpf_limits.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace velto::reports {

namespace {

using common::SqlFilter;

QString L(const char* s) { return QString::fromLatin1(s); }

// ---------------------------------------------------------------------------
// One P_HIST1 row as the run builds it; an unset amount column stays empty.
struct HistRow {
    int id = 1;
    QString alwCode, alwDesc;
    std::array<QString, 12> desc;               // DESC01 .. DESC12 (DESC01: the group code)
    std::array<std::optional<Money>, 12> ytd;   // YTD01 .. YTD12
    std::optional<Money> dec;
    QString payCode, isFund;

    Money at(int i) const { return ytd[i].value_or(Money()); }
    void add(int i, Money v) { ytd[i] = at(i) + v; }
    Money firstHalf() const
    {
        Money s;
        for (int i = 0; i < 6; ++i) s += at(i);
        return s;
    }
    Money all() const
    {
        Money s;
        for (int i = 0; i < 12; ++i) s += at(i);
        return s;
    }
};

// The rows of one employee, by (line, row code, group code).
class EmployeeRows {
public:
    // The row, and whether it is new.
    std::pair<HistRow*, bool> find(int id, const QString& code, const QString& group)
    {
        const QString key = QString::number(id) + QChar(0x1f) + code + QChar(0x1f) + group;
        auto it = index_.constFind(key);
        if (it != index_.constEnd()) return {&rows_[*it], false};
        index_.insert(key, int(rows_.size()));
        rows_.push_back(HistRow());
        HistRow& r = rows_.back();
        r.id = id;
        r.alwCode = code;
        r.desc[0] = group;
        return {&r, true};
    }
    HistRow* existing(int id, const QString& code, const QString& group)
    {
        auto it = index_.constFind(QString::number(id) + QChar(0x1f) + code + QChar(0x1f) + group);
        return it == index_.constEnd() ? nullptr : &rows_[*it];
    }
    std::vector<HistRow>& rows() { return rows_; }
    void clear()
    {
        rows_.clear();
        index_.clear();
    }

private:
    std::vector<HistRow> rows_;
    QHash<QString, int> index_;
};

// ---------------------------------------------------------------------------
// Rows read from the database, held as plain values.
struct PayRecord {
    QString period, cycle, company;
    QHash<QString, Money> v;   // the summed columns by name
    Money operator[](const char* c) const { return v.value(L(c)); }
};

struct DetailRow {
    QString type;        // the type text (absence, no-pay day/hour, OT_DESC, SHIFT_DESC, RESTDAY_TYPE)
    int typeNumber = 0;  // OTTYPE, SHIFT_STATUS
    Money amount;        // the amount column
    Money quantity;      // FREQUENCY, OTHRS, SHIFT_NO
};

struct AllowanceRow {
    QString code;
    Money amount;
};

struct YtdRow {
    Money cpfOw, cpfAw, actualAw, mso, msoAdd;
};

struct CodeInfo {
    QString desc, fund, tax;
};

QString keyOf(const QString& period, const QString& cycle) { return period + QLatin1Char('|') + cycle; }

// What the run reads once: the company's codes and rates and its switches.
struct HistorySetup {
    QString loginYear;
    QHash<QString, CodeInfo> allowances;   // ALLOWNCE of the login year
    QHash<QString, CodeInfo> otRates;      // YEAR|OTTYPE
    QHash<QString, CodeInfo> shiftRates;   // YEAR|SHIFT_STATUS
    QHash<QString, CodeInfo> restDays;     // RESTDAY_TYPE of the login year
    QHash<QString, QDate> groupPeriodEnds; // PAY_GROUP|PERIOD
    QSet<QString> ir21;                    // employees whose EMPMISC IR21 is "T"
    bool totalOvertime = false;            // PAYROLL/SHOWOT "Y"
    QString isp1, isp2;                    // ISP/ISPEE, ISP/ISPER
    bool mvcRows = true;                   // PAYPARA1 MVC neither "5" nor "0"
    // Customer switches.
    bool serviceFees = false;              // CUSTOMID3 "SVSFEE"
    bool netLessThreeItems = false;        // CUSTOMID2 "ZQJ"
    QStringList netLessCodes;              // the values of CUSTOMID3, CUSTOMID2, CUSTOMID4
    bool msoReimbursement = false;         // CUSTOMID6 "VOSKNEW"
    QString msoClaimCode;                  // its value
};

HistorySetup readSetup(db::Database& db, const ReportSession& s)
{
    HistorySetup st;
    st.loginYear = s.period.editPeriod.left(4);
    {
        db::Query q(db, L("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_TAX FROM ALLOWNCE WHERE [YEAR] = :Y"));
        q.bind(L("Y"), st.loginYear);
        for (q.open(); !q.eof(); q.next())
            st.allowances.insert(q.value(0).asString(),
                                 {q.value(1).asString(), q.value(2).asString(), q.value(3).asString()});
    }
    {
        db::Query q(db, L("SELECT [YEAR], OTTYPE, IS_FUND, IS_TAX FROM PPARA_OT"));
        for (q.open(); !q.eof(); q.next()) {
            const QString k = q.value(0).asString() + QLatin1Char('|') + QString::number(q.value(1).asInt());
            if (!st.otRates.contains(k)) st.otRates.insert(k, {QString(), q.value(2).asString(), q.value(3).asString()});
        }
    }
    {
        db::Query q(db, L("SELECT [YEAR], SHIFT_STATUS, IS_FUND, IS_TAX FROM PPARA_SF"));
        for (q.open(); !q.eof(); q.next()) {
            const QString k = q.value(0).asString() + QLatin1Char('|') + QString::number(q.value(1).asInt());
            if (!st.shiftRates.contains(k))
                st.shiftRates.insert(k, {QString(), q.value(2).asString(), q.value(3).asString()});
        }
    }
    {
        db::Query q(db, L("SELECT RESTDAY_TYPE, RD_DESC, RESTDAY_FUND, RESTDAY_TAX FROM PPARA_RD WHERE [YEAR] = :Y"));
        q.bind(L("Y"), st.loginYear);
        for (q.open(); !q.eof(); q.next())
            if (!st.restDays.contains(q.value(0).asString()))
                st.restDays.insert(q.value(0).asString(),
                                   {q.value(1).asString(), q.value(2).asString(), q.value(3).asString()});
    }
    {
        db::Query q(db, L("SELECT PAY_GROUP, PERIOD, END_DATE FROM PGRP_TRX"));
        for (q.open(); !q.eof(); q.next())
            st.groupPeriodEnds.insert(q.value(0).asString() + QLatin1Char('|') + q.value(1).asString(), q.value(2).asDate());
    }
    {
        db::Query q(db, L("SELECT EMP_NO FROM EMPMISC WHERE IR21 = 'T'"));
        for (q.open(); !q.eof(); q.next()) st.ir21.insert(q.value(0).asString());
    }
    st.totalOvertime = common::GetCustomSetting(db, L("PAYROLL"), L("SHOWOT")) == QLatin1String("Y");
    st.isp1 = common::GetCustomSetting(db, L("ISP"), L("ISPEE"));
    st.isp2 = common::GetCustomSetting(db, L("ISP"), L("ISPER"));
    {
        db::Query q(db, L("SELECT MVC FROM PAYPARA1 WHERE [YEAR] = :Y"));
        q.bind(L("Y"), st.loginYear);
        q.open();
        const QString mvc = q.eof() ? QString() : q.value(0).asString().trimmed();
        st.mvcRows = mvc != QLatin1String("5") && mvc != QLatin1String("0");
    }
    const Variants v = Variants::from(s.customer);
    st.serviceFees = v.serviceFees;
    st.netLessThreeItems = v.netLessThreeItems;
    st.netLessCodes = v.netLessCodes;
    st.msoReimbursement = v.msoReimbursement;
    st.msoClaimCode = v.msoClaimCode;
    return st;
}

// The pay-record columns, summed per employee, period, run and company.
const char* const kPayColumns[] = {"BASIC", "ANLV_BAL", "TOTAL_NPL", "VOLCPFER", "FWL", "SDF", "NVC", "BASICNVC",
                                   "GROSS_WAGE", "CPF_WAGE", "NETT_WAGE", "OTAMT", "SHIFTAMT", "RESTAMT",
                                   "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "TOTAL_CPF", "SICKLV_CUR", "ANLV_CUR"};

// ---------------------------------------------------------------------------
class HistoryRun {
public:
    HistoryRun(db::Database& db, const ReportParams& p, const ReportSession& s, ui::Progress& progress)
        : db_(db), p_(p), s_(s), progress_(progress), layout_(HistoryLayoutFor(p))
    {
        userId_ = s.user.userId.left(8);
        key_ = p.reportKey;
        companyMode_ = s.multiCompanyMode && !s.period.selectedCompanyCode.isEmpty();
        cycleText_ = p.combinedCycleCode.isEmpty() ? L("F") : p.combinedCycleCode;
        headCountCodes_ = RunCodesFor(RunCodeRule::ReportDialog, p.cycle);
        allEmployees_ = p.printBy != 0;
    }

    HistoryResult run();

private:
    // ---- reading -----------------------------------------------------
    void prepareQueries(const QString& p1, const QString& p2);
    SqlFilter employeeConditions() const;
    void readEmployee(const QString& emp, const QString& p1, const QString& p2);

    // ---- the fill of one employee over one range ------------------------
    void fillEmployee(const QString& emp, const QString& payGroup, const QString& p1, const QString& p2);
    void payRecordItems(const QString& emp, const QString& payGroup, const PayRecord& r);
    void headCountRows(const QString& emp, const QString& p1, const QString& p2);
    void earnedWageRows(const QString& emp, const QString& p1, const QString& p2);
    void processPeriodHistory();
    void flush(const QString& emp);

    // ---- accumulation and writers ---------------------------------------
    int slotOf(const QString& period) const;   // 0-based, -1 none
    void reset() { totals_.fill(Money()); }
    void accumulate(const QString& period, Money v)
    {
        if (layout_ == HistoryLayout::TwoPeriod) { totals_[0] += v; return; }
        const int k = slotOf(period);
        if (k >= 0) totals_[k] += v;
    }
    bool allZero(int from = 0, int to = 12) const
    {
        for (int i = from; i < to; ++i)
            if (!totals_[i].isZero()) return false;
        return true;
    }
    QString label(int slot) const;   // the month abbreviation of a slot (0-based)
    void writeItemRow(const QString& payCode, const QString& fund, const QString& twoPeriodMarker,
                      const QString& period, const QString& marker);
    void writeTotalsRow(const QString& payCode, const QString& fund, const QString& twoPeriodMarker,
                        const QString& period);
    void item(const char* code, const QString& desc, const QString& period, Money amount, const char* payCode,
              const char* fund = "", const char* marker = "")
    {
        reset();
        rowCode_ = L(code);
        rowDesc_ = desc;
        accumulate(period, amount);
        writeItemRow(L(payCode), L(fund), QString(), period, L(marker));
    }
    QString groupCodeOf(const QString& period, bool costCentre) const;
    QString careerDepartmentAtPeriodEnd(const QString& emp, const QString& payGroup, const QString& period);

    db::Database& db_;
    const ReportParams& p_;
    const ReportSession& s_;
    ui::Progress& progress_;
    HistoryLayout layout_;
    HistorySetup setup_;
    QString userId_, key_, cycleText_;
    RunCodes headCountCodes_;
    bool companyMode_ = false;
    bool allEmployees_ = false;

    std::array<QString, 12> periods_;
    int monthCount_ = 0;
    std::array<Money, 12> totals_;
    QString rowCode_, rowDesc_, groupCode_, leavePeriod_, msoPeriod_;
    EmployeeRows rows_;

    // The employee's rows of the range.
    std::vector<PayRecord> pay_;
    QHash<QString, std::vector<AllowanceRow>> aw_;
    QHash<QString, std::vector<DetailRow>> absence_, nplDay_, nplHour_, overtime_, shift_, restDay_;
    QHash<QString, YtdRow> ytd_;
    struct HtrxGroup {
        QString period, cycle, department, costCentre;
    };
    std::vector<HtrxGroup> htrx_;
    QHash<QString, Money> msoClaims_;   // period -> claims
    QSet<QString> recurring_;           // the employee's EMP_ALW codes

    std::unique_ptr<db::Query> qPay_, qAw_, qAbsence_, qNplDay_, qNplHour_, qOt_, qShift_, qRest_, qYtd_, qHtrx_,
        qHead_, qEarned_, qLeave_, qRecurring_, qCareer_, qMso_, qInsert_;
    QString queryEmpSql_;
};

int HistoryRun::slotOf(const QString& period) const
{
    for (int i = 0; i < 12; ++i)
        if (periods_[i] == period) return i;
    return -1;
}

QString HistoryRun::label(int slot) const
{
    // The month of the slot in the chosen range, whatever month it starts.
    QString l;
    MonthAbbreviation(periods_[slot].mid(4, 2).toInt(), l);
    return l;
}

SqlFilter HistoryRun::employeeConditions() const
{
    SqlFilter f;
    f.append(s_.filters.queryProfileFilter);
    f.append(common::HideWageFilter(s_.user.hideWage, s_.filters.hideWageCondition));
    if (companyMode_) {
        // The query selection without the company clause: the employees of
        // the selected company are those of the user's list rows.
        f.append(s_.querySelectionFilter);
    } else {
        f.append(s_.filters.employeeFilter);
    }
    return f;
}

void HistoryRun::prepareQueries(const QString& p1, const QString& p2)
{
    Q_UNUSED(p1);
    Q_UNUSED(p2);
    const SqlFilter cond = employeeConditions();
    {
        QString sql = L("SELECT P_HTRX.PERIOD, P_HTRX.CYCLE, P_HTRX.COMPANY");
        for (const char* c : kPayColumns)
            sql += L(", SUM(P_HTRX.%1) AS %1").arg(L(c));
        sql += L(", SUM(P_HTRX.CPFEMPEE) + SUM(COALESCE(P_HTRX.VOLCPFEE, 0)) AS CPFEMPEE"
                 ", SUM(P_HTRX.CPFEMPER) - SUM(COALESCE(P_HTRX.VOLCPFER, 0)) AS CPFEMPER"
                 ", 0 - SUM(COALESCE(P_HTRX.VOLCPFEE, 0)) AS VOLCPFEE_NEG"
                 " FROM P_HTRX JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE"
                 " JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO"
                 " WHERE EMPSERV.USERID = :USERID AND P_HTRX.EMPCODE = :EMPCODE"
                 " AND P_HTRX.PERIOD >= :PERIOD1 AND P_HTRX.PERIOD <= :PERIOD2 ");
        SqlFilter f = SqlFilter::constant(sql);
        f.append(cond);
        f.appendText(L(" GROUP BY P_HTRX.EMPCODE, P_HTRX.PERIOD, P_HTRX.CYCLE, P_HTRX.COMPANY"
                       " ORDER BY P_HTRX.PERIOD, P_HTRX.CYCLE, P_HTRX.COMPANY"));
        qPay_ = std::make_unique<db::Query>(db_);
        f.applyTo(*qPay_);
    }
    const QString range = L(" WHERE EMPCODE = :EMPCODE AND PERIOD >= :PERIOD1 AND PERIOD <= :PERIOD2 ");
    auto detail = [&](const char* cols, const char* table, const char* order) {
        return std::make_unique<db::Query>(
            db_, L("SELECT PERIOD, CYCLE, %1 FROM %2").arg(L(cols), L(table)) + range
                     + L("ORDER BY PERIOD, CYCLE, %1, RID").arg(L(order)));
    };
    qAw_ = detail("ALLW_DED_CODE, AMOUNT", "P_DTRXAW", "ALLW_DED_CODE, NO");
    qAbsence_ = detail("ABSENT_TYPE, AMOUNT, FREQUENCY", "P_DTRXAS", "ABSENT_TYPE");
    qNplDay_ = detail("NPL_DAY_TYPE, AMOUNT, FREQUENCY", "P_DTRXND", "NPL_DAY_TYPE");
    qNplHour_ = detail("NPL_HOUR_TYPE, AMOUNT, FREQUENCY", "P_DTRXNH", "NPL_HOUR_TYPE");
    qOt_ = detail("OT_DESC, OTTYPE, OTAMT, OTHRS", "P_DTRXOT", "OTTYPE");
    qShift_ = detail("SHIFT_DESC, SHIFT_STATUS, SHIFTAMT, SHIFT_NO", "P_DTRXSF", "SHIFT_STATUS");
    qRest_ = detail("RESTDAY_TYPE, AMOUNT, FREQUENCY", "P_DTRXRD", "RESTDAY_TYPE");
    qYtd_ = std::make_unique<db::Query>(
        db_, L("SELECT PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, MSO, MSOADD FROM YTDEMPL") + range);
    qHtrx_ = std::make_unique<db::Query>(
        db_, L("SELECT PERIOD, CYCLE, DEPARTMENT, COSTCENTE FROM P_HTRX") + range + L("ORDER BY PERIOD, CYCLE, PAYDAY, RID"));

    {
        QString sql = L("SELECT P_HTRX.PERIOD, SUM(P_HTRX.GROSS_WAGE) AS GROSS_WAGE, SUM(P_HTRX.TOTAL_DEDUCTION) AS DEDUCTION,"
                        " SUM(P_HTRX.SDF) AS SDF, SUM(P_HTRX.FWL) AS FWL, SUM(P_HTRX.TOTAL_CPF) AS TOTAL_CPF,"
                        " SUM(P_HTRX.BASIC) AS BASIC, SUM(P_HTRX.TOTAL_NPL) AS TOTAL_NPL"
                        " FROM P_HTRX JOIN EMPSERV ON EMPSERV.EMP_NO = P_HTRX.EMPCODE"
                        " WHERE P_HTRX.PERIOD >= :PERIOD1 AND P_HTRX.PERIOD <= :PERIOD2 AND EMPSERV.USERID = :USERID"
                        " AND P_HTRX.EMPCODE = :EMPCODE"
                        " AND (P_HTRX.BASIC <> 0 OR P_HTRX.GROSS_WAGE <> 0 OR P_HTRX.NETT_WAGE <> 0 OR P_HTRX.SDF <> 0"
                        " OR P_HTRX.FWL <> 0 OR P_HTRX.TOTAL_CPF <> 0 OR P_HTRX.TOTAL_NPL <> 0"
                        " OR P_HTRX.TOTAL_ALLOWANCE <> 0 OR P_HTRX.TOTAL_DEDUCTION <> 0)");
        if (cycleText_ != QLatin1String("F"))
            sql += L(" AND (P_HTRX.CYCLE = :CYCLE1 OR P_HTRX.CYCLE = :CYCLE2 OR P_HTRX.CYCLE = :CYCLE3"
                     " OR P_HTRX.CYCLE = :CYCLE4)");
        if (companyMode_) sql += L(" AND P_HTRX.COMPANY = :COMPANY_CODE");
        sql += L(" GROUP BY P_HTRX.PERIOD, P_HTRX.EMPCODE ORDER BY P_HTRX.EMPCODE, P_HTRX.PERIOD");
        qHead_ = std::make_unique<db::Query>(db_, sql);
    }
    {
        QString sql = L("SELECT P_HTRX.PERIOD, P_HTRX.DEPARTMENT, P_HTRX.COSTCENTE,"
                        " SUM(YTDEMPL.CPFOWWAGE) AS CPFOWWAGE, SUM(YTDEMPL.ACTUAL_AW_PAID) AS ACTUAL_AW_PAID"
                        " FROM YTDEMPL JOIN P_HTRX ON P_HTRX.EMPCODE = YTDEMPL.EMPCODE AND P_HTRX.PERIOD = YTDEMPL.PERIOD"
                        " AND P_HTRX.CYCLE = YTDEMPL.CYCLE"
                        " WHERE P_HTRX.PERIOD >= :PERIOD1 AND P_HTRX.PERIOD <= :PERIOD2 AND P_HTRX.EMPCODE = :EMPCODE");
        if (cycleText_ != QLatin1String("F"))
            sql += L(" AND (YTDEMPL.CYCLE = :C1 OR YTDEMPL.CYCLE = :C2 OR YTDEMPL.CYCLE = :C3 OR YTDEMPL.CYCLE = :C4)");
        sql += L(" GROUP BY P_HTRX.EMPCODE, P_HTRX.PERIOD, P_HTRX.DEPARTMENT, P_HTRX.COSTCENTE"
                 " ORDER BY P_HTRX.EMPCODE, P_HTRX.PERIOD, P_HTRX.DEPARTMENT, P_HTRX.COSTCENTE");
        qEarned_ = std::make_unique<db::Query>(db_, sql);
    }
    qLeave_ = std::make_unique<db::Query>(
        db_, L("SELECT LEAVE_CODE, [DATE], [DAY] FROM LEAV_TRX WHERE APPROVED = 'Y' AND EMPCODE = :EMPCODE"
               " AND (LEAVE_CODE = 'SICK' OR LEAVE_CODE = 'ANNU') AND [DATE] >= :D1 AND [DATE] <= :D2 ORDER BY [DATE], RID"));
    qRecurring_ = std::make_unique<db::Query>(db_, L("SELECT DISTINCT ALLOW_CODE FROM EMP_ALW WHERE EMP_NO = :EMPCODE"));
    qCareer_ = std::make_unique<db::Query>(
        db_, L("SELECT PAY_EFFECTIVE_DATE, DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = :EMPCODE"
               " ORDER BY PAY_EFFECTIVE_DATE, ID, RID"));
    // A claim's month is worked out here: the claims themselves are not
    // touched by a report.
    qMso_ = std::make_unique<db::Query>(
        db_, L("SELECT MEDICAL_DATE, CLAIM_AMOUNT FROM MEDICAL WHERE EMPCODE = :EMPCODE AND MEDICAL_CODE = :CODE"
               " AND MEDICAL_DATE >= :D1 AND MEDICAL_DATE <= :D2"));
}

void HistoryRun::readEmployee(const QString& emp, const QString& p1, const QString& p2)
{
    pay_.clear();
    {
        db::Query& q = *qPay_;
        q.bind(L("USERID"), s_.user.userId).bind(L("EMPCODE"), emp).bind(L("PERIOD1"), p1).bind(L("PERIOD2"), p2);
        for (q.open(); !q.eof(); q.next()) {
            PayRecord r;
            r.period = q.value(L("PERIOD")).asString();
            r.cycle = q.value(L("CYCLE")).asString();
            r.company = q.value(L("COMPANY")).asString();
            for (const char* c : kPayColumns) r.v.insert(L(c), q.value(L(c)).asMoney());
            r.v.insert(L("CPFEMPEE"), q.value(L("CPFEMPEE")).asMoney());
            r.v.insert(L("CPFEMPER"), q.value(L("CPFEMPER")).asMoney());
            r.v.insert(L("VOLCPFEE"), q.value(L("VOLCPFEE_NEG")).asMoney());
            pay_.push_back(std::move(r));
        }
        q.close();
    }
    auto bindRange = [&](db::Query& q) { q.bind(L("EMPCODE"), emp).bind(L("PERIOD1"), p1).bind(L("PERIOD2"), p2); };
    aw_.clear();
    {
        db::Query& q = *qAw_;
        bindRange(q);
        for (q.open(); !q.eof(); q.next())
            aw_[keyOf(q.value(0).asString(), q.value(1).asString())].push_back({q.value(2).asString(), q.value(3).asMoney()});
        q.close();
    }
    auto details = [&](db::Query& q, QHash<QString, std::vector<DetailRow>>& out, bool numbered) {
        out.clear();
        bindRange(q);
        for (q.open(); !q.eof(); q.next()) {
            DetailRow d;
            d.type = q.value(2).asString();
            int i = 3;
            if (numbered) d.typeNumber = int(q.value(i++).asInt());
            d.amount = q.value(i++).asMoney();
            d.quantity = q.value(i).asMoney();
            out[keyOf(q.value(0).asString(), q.value(1).asString())].push_back(d);
        }
        q.close();
    };
    details(*qAbsence_, absence_, false);
    details(*qNplDay_, nplDay_, false);
    details(*qNplHour_, nplHour_, false);
    details(*qOt_, overtime_, true);
    details(*qShift_, shift_, true);
    details(*qRest_, restDay_, false);
    ytd_.clear();
    {
        db::Query& q = *qYtd_;
        bindRange(q);
        for (q.open(); !q.eof(); q.next())
            ytd_.insert(keyOf(q.value(0).asString(), q.value(1).asString()),
                        {q.value(2).asMoney(), q.value(3).asMoney(), q.value(4).asMoney(), q.value(5).asMoney(),
                         q.value(6).asMoney()});
        q.close();
    }
    htrx_.clear();
    {
        db::Query& q = *qHtrx_;
        bindRange(q);
        for (q.open(); !q.eof(); q.next())
            htrx_.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString()});
        q.close();
    }
    recurring_.clear();
    {
        db::Query& q = *qRecurring_;
        q.bind(L("EMPCODE"), emp);
        for (q.open(); !q.eof(); q.next()) recurring_.insert(q.value(0).asString());
        q.close();
    }
    msoClaims_.clear();
    if (setup_.msoReimbursement) {
        db::Query& q = *qMso_;
        const int year = setup_.loginYear.toInt();
        q.bind(L("EMPCODE"), emp).bind(L("CODE"), setup_.msoClaimCode).bind(L("D1"), QDate(year, 1, 1)).bind(L("D2"), QDate(year, 12, 31));
        try {
            for (q.open(); !q.eof(); q.next()) {
                const QDate d = q.value(0).asDate();
                const QString period = QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
                msoClaims_[period] += q.value(1).asMoney();
            }
        } catch (const db::DbError& e) {
            throw Error(e.driverMessage() + QStringLiteral("\n\rSQL : ") + e.sql());
        }
        q.close();
    }
}

QString HistoryRun::groupCodeOf(const QString& period, bool costCentre) const
{
    const HtrxGroup* found = nullptr;
    for (const HtrxGroup& h : htrx_) {
        if (h.period != period) continue;
        if (h.cycle == QLatin1String("E")) { found = &h; break; }
        if (!found) found = &h;
    }
    if (!found) return L("NONE");
    const QString v = costCentre ? found->costCentre : found->department;
    return v.isEmpty() ? L("NONE") : v;
}

QString HistoryRun::careerDepartmentAtPeriodEnd(const QString& emp, const QString& payGroup, const QString& period)
{
    QDate end = setup_.groupPeriodEnds.value(payGroup + QLatin1Char('|') + period);
    if (!end.isValid()) end = common::MonthEndDate(QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1));
    db::Query& q = *qCareer_;
    q.bind(L("EMPCODE"), emp);
    QString dept;
    bool first = true;
    for (q.open(); !q.eof(); q.next()) {
        if (!first && q.value(0).asDate() > end) break;
        dept = q.value(1).asString();
        first = false;
    }
    q.close();
    return dept;
}

// ---------------------------------------------------------------------------
// Writers.

void HistoryRun::writeItemRow(const QString& payCode, const QString& fund, const QString& twoPeriodMarker,
                              const QString& period, const QString& marker)
{
    if (allZero()) return;
    if (layout_ == HistoryLayout::TwoPeriod) {
        auto [r, isNew] = rows_.find(1, rowCode_, groupCode_);
        if (isNew) {
            r->alwDesc = rowDesc_;
            r->desc[2] = twoPeriodMarker;
            r->desc[11] = marker;
            r->payCode = payCode;
            r->isFund = fund;
            r->ytd[0] = Money();
            r->ytd[1] = Money();
        }
        r->add(period != p_.periodFrom ? 1 : 0, totals_[0]);
        return;
    }
    const int k = slotOf(period);
    if (layout_ == HistoryLayout::TwelveMonth) {
        auto [r, isNew] = rows_.find(1, rowCode_, groupCode_);
        if (isNew) {
            for (auto& y : r->ytd) y = Money();
            r->desc[11] = marker;
            r->payCode = payCode;
            r->isFund = fund;
        }
        r->alwDesc = rowDesc_;
        if (k >= 0) r->add(k, totals_[k]);
        r->dec = r->all();
        return;
    }
    // Half-year: months 7 to 12 of the range on line "2".
    const int line = period > periods_[5] ? 2 : 1;
    auto [r, isNew] = rows_.find(line, rowCode_, groupCode_);
    if (isNew) {
        r->ytd[0] = Money();
        r->ytd[1] = Money();
    }
    r->alwDesc = rowDesc_;
    r->desc[11] = marker;
    r->payCode = payCode;
    r->isFund = fund;
    if (k >= 0) {
        const int column = k < 6 ? k : k - 6;
        r->add(column, totals_[k]);
        if (column > 0) r->desc[column] = label(k);
    }
    r->desc[6] = L("Y-T-D");
    r->ytd[6] = r->firstHalf();
}

void HistoryRun::writeTotalsRow(const QString& payCode, const QString& fund, const QString& twoPeriodMarker,
                                const QString& period)
{
    auto newRow = [&](int line) {
        auto [r, isNew] = rows_.find(line, rowCode_, groupCode_);
        if (isNew) {
            r->alwDesc = rowDesc_;
            r->payCode = payCode;
            r->isFund = fund;
        }
        return std::make_pair(r, isNew);
    };
    if (layout_ == HistoryLayout::TwoPeriod) {
        if (allZero()) return;
        auto [r, isNew] = newRow(1);
        if (isNew) {
            r->desc[2] = twoPeriodMarker;
            r->ytd[0] = Money();
            r->ytd[1] = Money();
        }
        r->add(period != p_.periodFrom ? 1 : 0, totals_[0]);
        return;
    }
    if (layout_ == HistoryLayout::TwelveMonth) {
        if (allZero()) return;
        auto [r, isNew] = newRow(1);
        if (isNew)
            for (auto& y : r->ytd) y = Money();
        for (int i = 0; i < 12; ++i) r->add(i, totals_[i]);
        r->dec = r->all();
        return;
    }
    const bool secondHalf = p_.periodTo.toInt() - p_.periodFrom.toInt() >= 6;
    for (int line = 1; line <= (secondHalf ? 2 : 1); ++line) {
        const int from = line == 1 ? 0 : 6;
        if (allZero(from, from + 6)) continue;
        auto [r, isNew] = newRow(line);
        if (isNew) {
            r->ytd[0] = Money();
            r->ytd[1] = Money();
        }
        for (int i = 0; i < 6; ++i) r->add(i, totals_[from + i]);
        r->ytd[6] = r->firstHalf();
    }
}

// ---------------------------------------------------------------------------
// The items of one pay record, in the order they are written.

void HistoryRun::payRecordItems(const QString& emp, const QString& payGroup, const PayRecord& r)
{
    const QString& period = r.period;
    const QString key = keyOf(r.period, r.cycle);
    const bool svs = setup_.serviceFees;

    item(" 1", svs ? L("SVS FEES") : L("Basic Salary"), period, r["BASIC"], "BASIC$", "O", "1");

    // Detail row families: the row's number within its pay record, or its
    // type for rest days, follows the code prefix.
    auto family = [&](const std::vector<DetailRow>& rows, const char* prefix, bool amount, int fundRequest) {
        int n = 0;
        for (const DetailRow& d : rows) {
            ++n;
            reset();
            QString desc = d.type, fund, marker;
            rowCode_ = L(prefix) + (fundRequest == 3 || (fundRequest == -3) ? d.type : QString::number(n));
            if (fundRequest == 3 || fundRequest == -3) {
                // Rest days: the description of the login year's rate row.
                const auto it = setup_.restDays.constFind(d.type);
                desc = it != setup_.restDays.constEnd() ? it->desc : d.type;
                if (fundRequest == 3) {
                    fund = it != setup_.restDays.constEnd() ? it->fund : d.type;
                    marker = it != setup_.restDays.constEnd() ? it->tax : QString();
                }
            } else if (fundRequest == 1) {
                fund = common::NplAbsenceGroup(d.type);
                marker = L("1");
            } else if (fundRequest == 2) {
                // Overtime and shift: the rate row of the record's year.
                const QHash<QString, CodeInfo>& rates = (QLatin1String(prefix) == QLatin1String("44")) ? setup_.otRates
                                                                                                      : setup_.shiftRates;
                const auto it = rates.constFind(period.left(4) + QLatin1Char('|') + QString::number(d.typeNumber));
                fund = it != rates.constEnd() ? it->fund : L("OA");
                marker = it != rates.constEnd() ? it->tax : QString();
            }
            rowDesc_ = desc;
            accumulate(period, amount ? d.amount : d.quantity);
            if (!allZero()) writeItemRow(desc, fund, QString(), period, marker);
            reset();
        }
    };
    family(absence_.value(key), "21", true, 1);
    family(nplDay_.value(key), "22", true, 1);
    family(nplHour_.value(key), "23", true, 1);
    if (setup_.totalOvertime)
        item(" 4", L("Total OT"), period, r["OTAMT"], "OTAMT$", "A");
    else
        family(overtime_.value(key), "44", true, 2);
    family(shift_.value(key), "55", true, 2);
    family(restDay_.value(key), "6", true, 3);

    // Allowances and deductions.
    for (const AllowanceRow& a : aw_.value(key)) {
        reset();
        rowCode_ = a.code;
        const auto it = setup_.allowances.constFind(a.code);
        QString fund, tax;
        if (it != setup_.allowances.constEnd()) {
            fund = it->fund;
            tax = it->tax;
            if (a.code.startsWith(QLatin1Char('-'))) {
                rowCode_ = QLatin1Char('_') + a.code.mid(1, 7);
                rowDesc_ = it->desc;
            } else if (a.code.startsWith(QLatin1String("@$"))) {
                rowDesc_ = L("@$") + it->desc;
            } else if (a.code.startsWith(QLatin1Char('$'))) {
                rowDesc_ = L("$") + it->desc;
            } else {
                rowDesc_ = it->desc;
            }
        } else {
            rowDesc_ = a.code + L(" Code Not found");
        }
        accumulate(period, a.amount);
        if (allZero()) continue;
        writeItemRow(a.code, fund, recurring_.contains(rowCode_) ? L("FIXED") : QString(), period, tax);
    }

    item("z00", svs ? L("Gross Svs Fees") : L("Gross Wages"), period, r["GROSS_WAGE"], "GROSS_WAGE$");
    if (key_ == QLatin1String("VAR-BYDEPT") || key_ == QLatin1String("VAR-BYCO")) {
        // The gross wages once more, for the head-count division.
        rowCode_ = L("~zzzz");
        rowDesc_ = L("Gross Wages/HC");
        writeItemRow(L("GROSSWAGE/HC"), QString(), QString(), period, QString());
    }
    item("z01", L("CPF Wages"), period, r["CPF_WAGE"], "CPFWAGE$");
    item("z02", L("Employee CPF"), period, r["CPFEMPEE"], "CPFEMPEE$");
    item("z03", L("Vol Employee CPF"), period, r["VOLCPFEE"], "VOLCPFEE$");

    reset();
    rowCode_ = L("zzz");
    rowDesc_ = svs ? L("Nett Svs Fees") : L("Nett Pay");
    accumulate(period, r["NETT_WAGE"]);
    if (setup_.netLessThreeItems) {
        for (const AllowanceRow& a : aw_.value(key))
            if (setup_.netLessCodes.contains(a.code)) accumulate(period, -a.amount);
    }
    writeItemRow(L("NETT_WAGE$"), QString(), QString(), period, QString());

    item("zzz1", L("Employer CPF"), period, r["CPFEMPER"], "CPFEMPER$");
    item("zzz2", L("VOL Employer CPF"), period, r["VOLCPFER"], "VOLCPFER$");
    item("zzz4", L("Total CPF"), period, r["TOTAL_CPF"], "TOTAL_CPF$");

    const auto y = ytd_.constFind(key);
    if (y != ytd_.constEnd()) {
        if (!y->cpfOw.isZero()) item("zzz201", L("CPF Ordinary Wages"), period, y->cpfOw, "CPFOWWAGE$");
        if (!y->cpfAw.isZero()) item("zzz202", L("CPF Additional Wages"), period, y->cpfAw, "CPFWAWAGE$");
        if (!y->actualAw.isZero()) item("zzz203", L("Actual Additional Wages"), period, y->actualAw, "EARN_AW$");
        if (!y->mso.isZero()) item("zzz205", L("MediSave (ORD) "), period, y->mso - y->msoAdd, "MSOORD$");
        if (!y->msoAdd.isZero()) item("zzz206", L("MediSave (AW) "), period, y->msoAdd, "MSOADD$");
        if (!r["ANLV_BAL"].isZero()) item("zzz207", L("MediSave"), period, r["ANLV_BAL"], "MEDISAVE$");
    }
    item("zzz21", L("FWL"), period, r["FWL"], "FWL$");
    item("zzz22", L("SDF"), period, r["SDF"], "SDL$");

    // Leave taken: once per period, on its first kept pay record.
    if (!p_.sectionList && period != leavePeriod_) {
        leavePeriod_ = period;
        const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
        const struct {
            const char* leave;
            const char* code;
            const char* desc;
            const char* payCode;
        } leaves[] = {{"SICK", "zzz23", "Sick leave taken ", "SICK LV"}, {"ANNU", "zzz24", "Annual leave taken ", "ANNUAL LV"}};
        for (const auto& lv : leaves) {
            reset();
            rowCode_ = L(lv.code);
            rowDesc_ = L(lv.desc);
            db::Query& q = *qLeave_;
            q.bind(L("EMPCODE"), emp).bind(L("D1"), first).bind(L("D2"), common::MonthEndDate(first));
            bool any = false;
            for (q.open(); !q.eof(); q.next()) {
                if (q.value(0).asString() != QLatin1String(lv.leave)) continue;
                any = true;
                const QDate d = q.value(1).asDate();
                accumulate(QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')),
                           q.value(2).asMoney());
            }
            q.close();
            if (any) writeTotalsRow(L(lv.payCode), QString(), QString(), period);
        }
    }

    if (setup_.mvcRows) {
        item("zzz25", L("MVC$ "), period, r["NVC"], "MVC$");
        if (!r["NVC"].isZero()) item("zzz26", L("BASICNVC$ "), period, r["BASICNVC"], "BASICMVC$");
    }
    if (!setup_.isp1.isEmpty()) {
        Money isp;
        for (const AllowanceRow& a : aw_.value(key))
            if (a.code == setup_.isp1 || a.code == setup_.isp2) isp += a.amount.abs();
        item("zzz30", L("Total ISP "), period, isp, "TOTALISP");
    }
    if (setup_.msoReimbursement && period != msoPeriod_) {
        msoPeriod_ = period;
        reset();
        rowCode_ = L("zzz31");
        rowDesc_ = L("Reimburse unutilised MSO ");
        for (auto it = msoClaims_.constBegin(); it != msoClaims_.constEnd(); ++it) accumulate(it.key(), it.value());
        writeItemRow(L("REIMMSO"), QString(), L("Reimburse unutilised MSO").left(8), period, QString());
    }

    // Quantities: days, hours and counts.
    family(nplDay_.value(key), "zzz3", false, 0);
    family(nplHour_.value(key), "zzz4", false, 0);
    family(absence_.value(key), "~AS", false, 0);
    family(overtime_.value(key), "zzzOT", false, 0);
    family(shift_.value(key), "zzzSF", false, 0);
    family(restDay_.value(key), "zzzRD", false, -3);
    Q_UNUSED(payGroup);
}

void HistoryRun::headCountRows(const QString& emp, const QString& p1, const QString& p2)
{
    db::Query& q = *qHead_;
    q.bind(L("PERIOD1"), p1).bind(L("PERIOD2"), p2);
    q.bind(L("USERID"), s_.user.userId).bind(L("EMPCODE"), emp);
    if (cycleText_ != QLatin1String("F"))
        for (int i = 0; i < 4; ++i) q.bind(QStringLiteral("CYCLE%1").arg(i + 1), headCountCodes_[i]);
    if (companyMode_) q.bind(L("COMPANY_CODE"), s_.period.selectedCompanyCode);
    rowCode_ = L("~ZZ1");
    rowDesc_ = L("Total Employee : ");
    for (q.open(); !q.eof(); q.next()) {
        const QString period = q.value(L("PERIOD")).asString();
        if (key_ == QLatin1String("Pay-History-ByCostCentre")) groupCode_ = groupCodeOf(period, true);
        else if (key_ == QLatin1String("Pay-History-ByDept")) groupCode_ = groupCodeOf(period, false);
        bool any = false;
        for (const char* c : {"GROSS_WAGE", "DEDUCTION", "TOTAL_NPL", "BASIC", "SDF", "TOTAL_CPF", "FWL"})
            if (!q.value(L(c)).asMoney().isZero()) any = true;
        if (!any) continue;
        const Money one = Money::fromUnits(1);
        if (key_.startsWith(QLatin1String("VAR"))) {
            auto [r, isNew] = rows_.find(1, rowCode_, groupCode_);
            if (isNew) r->alwDesc = rowDesc_;
            r->add(period != p_.periodFrom ? 1 : 0, one);
            r->desc[6] = L("Y-T-D");
            r->ytd[6] = r->firstHalf();
        } else if (layout_ == HistoryLayout::HalfYear) {
            const int k = slotOf(period);
            if (k < 0) continue;
            auto [r, isNew] = rows_.find(k < 6 ? 1 : 2, rowCode_, groupCode_);
            if (isNew) r->alwDesc = rowDesc_;
            r->add(k < 6 ? k : k - 6, one);
            r->desc[6] = L("Y-T-D");
            r->ytd[6] = r->firstHalf();
        } else {
            const int k = slotOf(period);
            if (k < 0) continue;
            auto [r, isNew] = rows_.find(1, rowCode_, groupCode_);
            if (isNew) r->alwDesc = rowDesc_;
            r->add(k, one);
            r->dec = r->all();
        }
    }
    q.close();
}

void HistoryRun::earnedWageRows(const QString& emp, const QString& p1, const QString& p2)
{
    db::Query& q = *qEarned_;
    q.bind(L("PERIOD1"), p1).bind(L("PERIOD2"), p2).bind(L("EMPCODE"), emp);
    if (cycleText_ != QLatin1String("F"))
        for (int i = 0; i < 4; ++i) q.bind(QStringLiteral("C%1").arg(i + 1), cycleText_.mid(i, 1));
    reset();
    for (q.open(); !q.eof(); q.next()) {
        const QString period = q.value(L("PERIOD")).asString();
        if (key_ == QLatin1String("Pay-History-ByCostCentre")) groupCode_ = q.value(L("COSTCENTE")).asString();
        else if (key_ == QLatin1String("Pay-History-ByDept") || key_ == QLatin1String("VAR-BYDEPT"))
            groupCode_ = q.value(L("DEPARTMENT")).asString();
        const Money ow = q.value(L("CPFOWWAGE")).asMoney();
        const Money capped = statutory::CapOrdinaryWage(period, ow);
        if (!ow.isZero()) {
            reset();
            rowCode_ = L("zzz250");
            rowDesc_ = L("Earned CPF Ord Wages");
            accumulate(period, capped);
            writeItemRow(L("CPFOWWAGE"), QString(), QString(), period, QString());
        }
        reset();
        rowCode_ = L("zzz251");
        rowDesc_ = L("CPF Wages (OW+AW)");
        accumulate(period, capped);
        writeItemRow(L("CPFOWWAGE"), QString(), QString(), period, QString());
        reset();
        accumulate(period, q.value(L("ACTUAL_AW_PAID")).asMoney());
        writeItemRow(L("EARNED_AWWAGE"), QString(), QString(), period, QString());
    }
    q.close();
}

void HistoryRun::processPeriodHistory()
{
    // Copy: appending second-half rows moves the vector.
    const size_t count = rows_.rows().size();
    for (size_t i = 0; i < count; ++i) {
        HistRow first = rows_.rows()[i];
        if (first.id != 1) continue;
        for (int m = 1; m < 6; ++m)
            if (monthCount_ > m) first.desc[m] = label(m);
        first.desc[6] = L("Y-T-D");
        first.ytd[6] = first.firstHalf();
        rows_.rows()[i] = first;
        const Money firstHalfTotal = *first.ytd[6];
        if (monthCount_ <= 6) continue;
        auto [second, isNew] = rows_.find(2, first.alwCode, first.desc[0]);
        if (isNew) {
            second->alwDesc = first.alwDesc;
            second->desc[11] = first.desc[11];
            second->payCode = first.payCode;
            second->isFund = first.isFund;
        }
        for (int m = 1; m < 6; ++m)
            if (monthCount_ > m + 6) second->desc[m] = label(m + 6);
        second->desc[6] = L("Y-T-D");
        second->ytd[6] = second->firstHalf() + firstHalfTotal;
    }
}

void HistoryRun::flush(const QString& emp)
{
    if (!qInsert_) {
        QString cols = L("USERID, EMPCODE, ID, ALW_CODE, ALW_DESC"), vals = L(":USERID, :EMPCODE, :ID, :ALW_CODE, :ALW_DESC");
        for (int i = 1; i <= 12; ++i) {
            cols += QStringLiteral(", DESC%1, YTD%1").arg(i, 2, 10, QLatin1Char('0'));
            vals += QStringLiteral(", :DESC%1, :YTD%1").arg(i, 2, 10, QLatin1Char('0'));
        }
        cols += L(", [DEC], PAY_CODE, IS_FUND");
        vals += L(", :DEC, :PAY_CODE, :IS_FUND");
        qInsert_ = std::make_unique<db::Query>(db_, QStringLiteral("INSERT INTO P_HIST1 (%1) VALUES (%2)").arg(cols, vals));
    }
    db::Query& q = *qInsert_;
    for (const HistRow& r : rows_.rows()) {
        q.bind(L("USERID"), userId_).bind(L("EMPCODE"), emp).bind(L("ID"), r.id).bind(L("ALW_CODE"), r.alwCode);
        q.bind(L("ALW_DESC"), r.alwDesc.left(30));
        for (int i = 0; i < 12; ++i) {
            const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            q.bind(L("DESC") + n, r.desc[i].left(10));
            q.bind(L("YTD") + n, r.ytd[i] ? db::Value(*r.ytd[i]) : db::Value());
        }
        q.bind(L("DEC"), r.dec ? db::Value(*r.dec) : db::Value());
        q.bind(L("PAY_CODE"), r.payCode.left(30)).bind(L("IS_FUND"), r.isFund.left(12));
        q.exec();
    }
    rows_.clear();
}

void HistoryRun::fillEmployee(const QString& emp, const QString& payGroup, const QString& p1, const QString& p2)
{
    readEmployee(emp, p1, p2);
    reset();
    groupCode_.clear();
    leavePeriod_.clear();
    msoPeriod_.clear();
    bool kept = false;
    for (const PayRecord& r : pay_) {
        if (companyMode_ && r.company != s_.period.selectedCompanyCode) continue;
        if (cycleText_ != QLatin1String("F") && !cycleText_.contains(r.cycle)) continue;
        reset();
        if (key_ == QLatin1String("Pay-History-ByCostCentre")) groupCode_ = groupCodeOf(r.period, true);
        else if (key_ == QLatin1String("Pay-History-ByDept")) groupCode_ = groupCodeOf(r.period, false);
        else if (key_ == QLatin1String("VAR-BYDEPT")) groupCode_ = careerDepartmentAtPeriodEnd(emp, payGroup, r.period);
        kept = true;
        payRecordItems(emp, payGroup, r);
    }
    if (kept) earnedWageRows(emp, p1, p2);
    reset();
    if (key_ != QLatin1String("Pay-History-ByEmp") && key_ != QLatin1String("VAR-BYEMP")) headCountRows(emp, p1, p2);
}

HistoryResult HistoryRun::run()
{
    HistoryResult result;
    setup_ = readSetup(db_, s_);
    periods_ = BuildPeriodList(p_.periodFrom);
    monthCount_ = MonthCount(p_.periodFrom, p_.periodTo);

    db::Transaction tx(db_);
    db::Query::run(db_, L("DELETE FROM P_HIST1 WHERE USERID = :USERID"), {{L("USERID"), userId_}});

    // The fills: one over the range, or the first and the second period.
    struct Fill {
        QString p1, p2;
    };
    std::vector<Fill> fills;
    if (layout_ == HistoryLayout::TwoPeriod)
        fills = {{p_.periodFrom, p_.periodFrom}, {p_.periodTo, p_.periodTo}};
    else
        fills = {{p_.periodFrom, p_.periodTo}};

    // By the selected company: the employees paid by it in the range, in
    // the user's list rows.
    QSet<QString> companyEmployees[2];
    if (companyMode_) {
        db::Query::run(db_, L("DELETE FROM P_HIST2 WHERE USERID = :USERID"), {{L("USERID"), userId_}});
        db::Query::run(db_, L("INSERT INTO P_HIST2 (USERID, EMP_NO) SELECT DISTINCT :USERID, EMPCODE FROM P_HTRX"
                              " WHERE PERIOD >= :P1 AND PERIOD <= :P2 AND COMPANY = :CO"),
                       {{L("USERID"), userId_}, {L("P1"), p_.periodFrom}, {L("P2"), p_.periodTo},
                        {L("CO"), s_.period.selectedCompanyCode}});
        for (size_t f = 0; f < fills.size(); ++f) {
            db::Query q(db_, L("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD >= :P1 AND PERIOD <= :P2 AND COMPANY = :CO"));
            q.bind(L("P1"), fills[f].p1).bind(L("P2"), fills[f].p2).bind(L("CO"), s_.period.selectedCompanyCode);
            for (q.open(); !q.eof(); q.next()) companyEmployees[f].insert(q.value(0).asString());
        }
    }

    // The employees of the run.
    SqlFilter emp = SqlFilter::constant(
        L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO"
          " WHERE EMPSERV.USERID = "));
    emp.appendText(emp.addParam(s_.user.userId) + QLatin1Char(' '));
    if (!allEmployees_) {
        emp.appendText(L("AND EMPLOYEE.EMP_NO >= ") + emp.addParam(p_.employees.from) + L(" AND EMPLOYEE.EMP_NO <= ")
                       + emp.addParam(p_.employees.last()) + QLatin1Char(' '));
    }
    emp.append(employeeConditions());
    if (companyMode_)
        emp.appendText(L(" AND EMPLOYEE.EMP_NO IN (SELECT P_HIST2.EMP_NO FROM P_HIST2 WHERE P_HIST2.USERID = ")
                       + emp.addParam(userId_) + L(")"));
    emp.appendText(L(" ORDER BY EMPLOYEE.EMP_NO"));
    queryEmpSql_ = emp.sql;
    std::vector<std::pair<QString, QString>> employees;
    try {
        prepareQueries(p_.periodFrom, p_.periodTo);
        db::Query q(db_);
        emp.applyTo(q);
        for (q.open(); !q.eof(); q.next()) employees.emplace_back(q.value(0).asString(), q.value(1).asString());
    } catch (const db::DbError&) {
        throw Error(L("Invalid Query String Found ! ") + queryEmpSql_);
    }
    result.employees = int(employees.size());

    ui::ProgressScope scope(progress_, result.employees, L("Process Trx Record : "));
    for (const auto& [code, payGroup] : employees) {
        progress_.setText(L("Process Trx Record : ") + code);
        if (!progress_.step()) {
            result.cancelled = true;
            return result;   // rolled back: the user's rows are as before
        }
        if (p_.includeZero && setup_.ir21.contains(code)) continue;
        for (size_t f = 0; f < fills.size(); ++f) {
            if (companyMode_ && !companyEmployees[f].contains(code)) continue;
            fillEmployee(code, payGroup, fills[f].p1, fills[f].p2);
        }
        if (layout_ == HistoryLayout::HalfYear) processPeriodHistory();
        flush(code);
    }
    tx.commit();
    result.rows = int(db::Query::scalar(db_, L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :USERID"),
                                        {{L("USERID"), userId_}}).asInt());
    return result;
}

} // namespace

HistoryLayout HistoryLayoutFor(const ReportParams& params)
{
    if (params.reportKey.startsWith(QLatin1String("VAR-")))
        return HistoryLayout::TwoPeriod;
    return params.twelveMonthLayout() ? HistoryLayout::TwelveMonth : HistoryLayout::HalfYear;
}

std::array<QString, 12> BuildPeriodList(const QString& periodFrom)
{
    int year = periodFrom.left(4).toInt();
    int month = periodFrom.mid(4, 2).toInt();
    std::array<QString, 12> list;
    for (QString& p : list) {
        if (month > 12) {
            month = 1;
            ++year;
        }
        p = QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
        ++month;
    }
    return list;
}

int MonthCount(const QString& from, const QString& to)
{
    return (to.left(4).toInt() * 12 + to.mid(4, 2).toInt()) - (from.left(4).toInt() * 12 + from.mid(4, 2).toInt()) + 1;
}

HistoryResult PrepareHistoryTable(db::Database& db, const ReportParams& params, const ReportSession& session,
                                  ui::Progress& progress)
{
    try {
        HistoryRun run(db, params, session, progress);
        return run.run();
    } catch (const db::DbError& e) {
        LogFailedSql(session, e.driverMessage(), e.sql());
        throw;
    } catch (const Error& e) {
        LogFailedSql(session, e.message(), QString());
        throw;
    }
}

} // namespace velto::reports
