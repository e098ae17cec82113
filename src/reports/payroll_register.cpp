/*
 * Builds the landscape payroll register for one user's selection and stores it in work tables. Pay
 * headers are summed to one record per employee; each record becomes a run of printed lines, with
 * earnings and employer costs on the left and deductions filled in on the right. The same records
 * are then added up into group and company totals, and allowance sums are laid out in two-column
 * lists. build() runs these steps in a fixed order, since the lists use the totals and add the
 * bonus to them. Nothing is stored until the last step, which replaces the user's rows in four
 * tables in one transaction.
 */
#include "reports/payroll_register.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace velto::reports {

// One employee of the selection, amounts summed over the periods and cycles.
struct RegisterEmployee {
    QString empCode, empName, payType, payGroup, bankId, bankAcNo, dept, cst, cat;
    // These three dates, set against the pay group's period, decide the employee's status.
    QDate hired, terminated, lastPayment;
    // payDay holds hours for hourly pay types and days for the others. basicNvc is printed in
    // place of the basic pay when the register shows the variable component on a line of its own.
    Money newSalary, payDay, basicNvc;
    PayAmounts pay;
};

namespace {

// A detail row of a pay table, summed per employee and type.
struct DetailRow {
    QString type;
    // The amount is not in the same member for each table: allowances have it in c, the others in
    // b, with c left at zero.
    Money a, b, c;   // by table: (rate, frequency, amount), (hours, amount), ...
};
using DetailRows = QHash<QString, QList<DetailRow>>;   // by upper-case employee code

// Table and column names go into the SQL text, since names cannot be bound, so pass fixed names
// only; periods and cycles are bound. The order of sums decides the members: the first goes to a,
// the second to b, the third to c.
DetailRows loadDetails(db::Database& db, const RegisterSelection& s, const QString& table, const QString& typeColumn,
                       const QStringList& sums)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT D.EMPCODE, D.%1 AS TYPE").arg(typeColumn));
    for (int i = 0; i < sums.size(); ++i)
        f.appendText(QStringLiteral(", SUM(D.%1) AS V%2").arg(sums[i]).arg(i));
    f.appendText(QStringLiteral(" FROM %1 D WHERE D.PERIOD >= ").arg(table) + f.addParam(s.periodFrom));
    f.appendText(QStringLiteral(" AND D.PERIOD <= ") + f.addParam(s.periodTo));
    // Always four places: value(i) gives an empty string past the end, so two codes fill the first
    // two places and blanks the rest. A fifth code would be ignored.
    if (!s.allCycles()) {
        f.appendText(QStringLiteral(" AND D.CYCLE IN ("));
        for (int i = 0; i < 4; ++i)
            f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s.cycleCodes.value(i)));
        f.appendText(QStringLiteral(")"));
    }
    f.appendText(QStringLiteral(" GROUP BY D.EMPCODE, D.%1 ORDER BY D.EMPCODE, D.%1").arg(typeColumn));
    db::Query q(db);
    f.applyTo(q);
    DetailRows out;
    for (q.open(); !q.eof(); q.next()) {
        DetailRow r;
        r.type = q.text(QStringLiteral("TYPE"));
        r.a = q.money(QStringLiteral("V0"));
        if (sums.size() > 1)
            r.b = q.money(QStringLiteral("V1"));
        if (sums.size() > 2)
            r.c = q.money(QStringLiteral("V2"));
        // Upper-cased here and in EmployeeLines, so that a detail row finds its employee even when
        // the tables differ in case.
        out[q.text(QStringLiteral("EMPCODE")).toUpper()].append(r);
    }
    return out;
}

// Shortest text of a frequency: 2, 1.5.
QString shortNumber(Money m) { return common::floatToStr(m); }

bool allZero(std::initializer_list<Money> values)
{
    for (Money m : values)
        if (!m.isZero())
            return false;
    return true;
}

} // namespace

// Null prints as blank while a stored zero prints as "0.00" by default. That is why write() stores
// null for a value the line never set.
QString RegisterText(const db::Value& v, const QString& format)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QString();
    case db::Value::Kind::Int:
    case db::Value::Kind::Double:
    case db::Value::Kind::Money: return common::formatMoney(format.isEmpty() ? QStringLiteral("0.00") : format, v.asMoney());
    case db::Value::Kind::Date: return DateText(v.asDate());
    default: return v.asString();
    }
}

LandscapeRegister::LandscapeRegister(db::Database& db, RegisterSelection selection, RegisterVariants variants,
                                     ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), s_(std::move(selection)), v_(std::move(variants)), prompt_(prompt), progress_(progress)
{
    // This is the landscape register, whatever format the selection names.
    s_.format = 2;
    // Fixes the outer break for the whole run. The line and total steps choose the employee's code
    // by it, and it must agree with the column that GroupColumn() gives the queries.
    outerDept_ = s_.groupsByDepartment();
    // The group range follows the outer break.
    s_.byDepartment = outerDept_;
}

QString LandscapeRegister::title() const
{
    // The year-to-date title names both ends of the range, the other one only the closing period.
    if (s_.ytdKey())
        return (s_.printBy == 0 ? QStringLiteral("PAYROLL YTD DETAIL REPORT FROM PERIOD ")
                                : QStringLiteral("PAYROLL YTD SUMMARY REPORT FROM PERIOD "))
            + s_.periodFrom + QStringLiteral(" to ") + s_.periodTo;
    // The title date begins with a blank of its own: two blanks before the
    // month. It names the period chosen, which need not be the logon's.
    return (s_.printBy == 0 ? QStringLiteral("PAYROLL DETAIL REPORT AS AT ") : QStringLiteral("PAYROLL SUMMARY REPORT AS AT "))
        + PeriodTitleSuffix(s_.periodTo.isEmpty() ? s_.loginPeriod : s_.periodTo);
}

// Null when no list was started for the group. The pointer leads into groupLists_, so do not keep
// it over another build().
const TwoColumnList* LandscapeRegister::groupList(const QString& code) const
{
    auto it = groupLists_.constFind(code);
    return it == groupLists_.constEnd() ? nullptr : &*it;
}

// Returns false when the user stops one of the first two steps. Lines and totals gathered until
// then stay in memory, but the tables keep what the previous run wrote.
bool LandscapeRegister::build()
{
    // Everything a former run left is reset first, because the steps below only append and add.
    cancelled_ = false;
    lines_.clear();
    groups_.clear();
    groupIndex_.clear();
    groupLists_.clear();
    groupListOrder_.clear();
    companyList_ = TwoColumnList();
    company_ = CompanyTotals();
    groupCount_ = 0;

    // The employees of the selection, one row each.
    const QString group = GroupColumn(s_);
    // The join takes only this user's EMPSERV rows. Without that condition an employee listed for
    // two users would be counted once for each of them.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO AS EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_TYPE, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_AC_NO, "
        "EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.CATEGORY AS CATEGORY_CODE, "
        "EMPSERV.NEW_SALARY, SUM(H.BASIC) AS BASIC, SUM(H.GROSS_WAGE) AS GROSS_WAGE, SUM(H.TOTAL_ALLOWANCE) AS TOTAL_ALLOWANCE, "
        "SUM(H.TOTAL_DEDUCTION) AS TOTAL_DEDUCTION, SUM(H.TOTAL_NPL) AS TOTAL_NPL, SUM(H.DAILY_RATE) AS DAILY_RATE, "
        "SUM(H.PAYDAY) AS PAYDAY, SUM(H.SDF) AS SDF, SUM(H.FWL) AS FWL, SUM(H.CPFEMPEE) AS CPFEMPEE, "
        "SUM(H.CPFEMPER) AS CPFEMPER, SUM(H.OTAMT) AS OTAMT, SUM(H.NETT_WAGE) AS NETT_WAGE, SUM(H.NVC) AS NVC, "
        "SUM(H.BASICNVC) AS BASICNVC, SUM(H.ANLV_BAL) AS ANLV_BAL, SUM(H.SHIFTAMT) AS SHIFTAMT, "
        "SUM(H.RESTAMT) AS RESTAMT, SUM(H.CPF_WAGE) AS CPF_WAGE "
        "FROM P_HTRX H JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
        "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(s_.userId));
    // A condition that is always true, so that the text appended next can start with AND.
    f.appendText(QStringLiteral(" WHERE 1 = 1"));
    f.append(PayRecordConditions(s_, QStringLiteral("H"), group));
    // The order matters as well as the grouping: buildLines() counts a new group whenever the code
    // changes from one employee to the next, so a group's employees must stand together.
    f.appendText(QStringLiteral(
        " GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_TYPE, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_AC_NO, EMPSERV.DEPARTMENT, "
        "EMPSERV.COST_CENTRE, EMPSERV.CATEGORY, EMPSERV.NEW_SALARY ORDER BY ") + group + QStringLiteral(", EMPLOYEE.EMP_NO"));
    QList<RegisterEmployee> employees;
    {
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            RegisterEmployee e;
            e.empCode = q.text(QStringLiteral("EMPCODE"));
            e.empName = q.text(QStringLiteral("EMP_NAME"));
            e.payType = q.text(QStringLiteral("PAY_TYPE"));
            e.payGroup = q.text(QStringLiteral("PAY_GROUP"));
            e.hired = q.date(QStringLiteral("HIRED_DATE"));
            e.terminated = q.date(QStringLiteral("TERMINATION_DATE"));
            e.lastPayment = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
            e.bankId = q.text(QStringLiteral("BANK_ID"));
            e.bankAcNo = q.text(QStringLiteral("BANK_AC_NO"));
            e.dept = q.text(QStringLiteral("DEPARTMENT_CODE"));
            e.cst = q.text(QStringLiteral("COST_CENTRE_CODE"));
            e.cat = q.text(QStringLiteral("CATEGORY_CODE"));
            e.newSalary = q.money(QStringLiteral("NEW_SALARY"));
            e.payDay = q.money(QStringLiteral("PAYDAY"));
            e.basicNvc = q.money(QStringLiteral("BASICNVC"));
            PayAmounts& p = e.pay;
            p.basic = q.money(QStringLiteral("BASIC"));
            p.gross = q.money(QStringLiteral("GROSS_WAGE"));
            p.allowance = q.money(QStringLiteral("TOTAL_ALLOWANCE"));
            p.deduction = q.money(QStringLiteral("TOTAL_DEDUCTION"));
            p.npl = q.money(QStringLiteral("TOTAL_NPL"));
            p.dailyRate = q.money(QStringLiteral("DAILY_RATE"));
            p.sdf = q.money(QStringLiteral("SDF"));
            p.fwl = q.money(QStringLiteral("FWL"));
            p.cpfEe = q.money(QStringLiteral("CPFEMPEE"));
            p.cpfEr = q.money(QStringLiteral("CPFEMPER"));
            p.ot = q.money(QStringLiteral("OTAMT"));
            p.nett = q.money(QStringLiteral("NETT_WAGE"));
            p.nvc = q.money(QStringLiteral("NVC"));
            // The MSO amount is kept in the ANLV_BAL column, both in the pay headers here and in
            // the group totals that write() stores.
            p.mso = q.money(QStringLiteral("ANLV_BAL"));
            p.shift = q.money(QStringLiteral("SHIFTAMT"));
            p.rest = q.money(QStringLiteral("RESTAMT"));
            p.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
            employees.append(e);
        }
    }

    buildLines(employees);
    if (cancelled_)
        return false;
    buildTotals(employees);
    if (cancelled_)
        return false;
    // Must follow the totals: the fixed texts of the lists print them, and the bonus found here is
    // added to them before write() stores it.
    buildLists();
    write();
    return true;
}

namespace {

// The run's detail rows and the year's descriptions, read once for all employees.
struct RegisterDetails {
    RegisterDetails(db::Database& db, const RegisterSelection& s);

    // All keyed by upper-case employee code. An employee without rows of a kind simply gets an
    // empty list from value().
    DetailRows allowances, overtime, shifts, nplDays, nplHours, absences, restDays;
    QHash<QString, std::array<Money, 3>> cpfWages;   // ordinary, additional, actual additional
    AllowanceCodes codes;
    QHash<QString, QString> otDesc, shiftDesc, restDesc;
};

RegisterDetails::RegisterDetails(db::Database& db, const RegisterSelection& s) : codes(db, s.loginPeriod.left(4))
{
    // Descriptions are those of the login period's year, even when the amounts come from a range
    // that lies in another year.
    const QString year = s.loginPeriod.left(4);
    allowances = loadDetails(db, s, QStringLiteral("P_DTRXAW"), QStringLiteral("ALLW_DED_CODE"),
                             {QStringLiteral("RATE"), QStringLiteral("FREQUENCY"), QStringLiteral("AMOUNT")});
    // For overtime and the tables after it, the quantity comes first and the amount second. The
    // tests on r.a and r.b in EmployeeLines depend on that order.
    overtime = loadDetails(db, s, QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"),
                           {QStringLiteral("OTHRS"), QStringLiteral("OTAMT")});
    shifts = loadDetails(db, s, QStringLiteral("P_DTRXSF"), QStringLiteral("SHIFT_STATUS"),
                         {QStringLiteral("SHIFT_NO"), QStringLiteral("SHIFTAMT")});
    nplDays = loadDetails(db, s, QStringLiteral("P_DTRXND"), QStringLiteral("NPL_DAY_TYPE"),
                          {QStringLiteral("FREQUENCY"), QStringLiteral("AMOUNT")});
    nplHours = loadDetails(db, s, QStringLiteral("P_DTRXNH"), QStringLiteral("NPL_HOUR_TYPE"),
                           {QStringLiteral("FREQUENCY"), QStringLiteral("AMOUNT")});
    absences = loadDetails(db, s, QStringLiteral("P_DTRXAS"), QStringLiteral("ABSENT_TYPE"),
                           {QStringLiteral("FREQUENCY"), QStringLiteral("AMOUNT")});
    restDays = loadDetails(db, s, QStringLiteral("P_DTRXRD"), QStringLiteral("RESTDAY_TYPE"),
                           {QStringLiteral("FREQUENCY"), QStringLiteral("AMOUNT")});
    {
        // Summed over the same periods and cycles as the detail rows, so the CPF wages printed
        // match the range of the pay beside them.
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
            "SELECT Y.EMPCODE, SUM(Y.CPFOWWAGE) AS OW, SUM(Y.CPFAWWAGE) AS AW, SUM(Y.ACTUAL_AW_PAID) AS AAW "
            "FROM YTDEMPL Y WHERE Y.PERIOD >= "));
        f.appendText(f.addParam(s.periodFrom) + QStringLiteral(" AND Y.PERIOD <= ") + f.addParam(s.periodTo));
        if (!s.allCycles()) {
            f.appendText(QStringLiteral(" AND Y.CYCLE IN ("));
            for (int i = 0; i < 4; ++i)
                f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s.cycleCodes.value(i)));
            f.appendText(QStringLiteral(")"));
        }
        f.appendText(QStringLiteral(" GROUP BY Y.EMPCODE ORDER BY Y.EMPCODE"));
        db::Query q(db);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            cpfWages.insert(q.text(QStringLiteral("EMPCODE")).toUpper(),
                            {q.money(QStringLiteral("OW")), q.money(QStringLiteral("AW")), q.money(QStringLiteral("AAW"))});
    }
    {
        // Rows of other years are read and passed over. When a type occurs twice in the year, the
        // first description read is kept; the shift and rest day texts follow the same rule.
        db::Query q(db, QStringLiteral("SELECT [YEAR], OTTYPE, OT_DESC FROM PPARA_OT"));
        for (q.open(); !q.eof(); q.next())
            if (q.text(QStringLiteral("YEAR")) == year && !otDesc.contains(q.text(QStringLiteral("OTTYPE"))))
                otDesc.insert(q.text(QStringLiteral("OTTYPE")), q.text(QStringLiteral("OT_DESC")));
        db::Query sq(db, QStringLiteral("SELECT [YEAR], SHIFT_STATUS, SHIFT_DESC FROM PPARA_SF"));
        for (sq.open(); !sq.eof(); sq.next())
            if (sq.text(QStringLiteral("YEAR")) == year && !shiftDesc.contains(sq.text(QStringLiteral("SHIFT_STATUS"))))
                shiftDesc.insert(sq.text(QStringLiteral("SHIFT_STATUS")), sq.text(QStringLiteral("SHIFT_DESC")));
        db::Query rq(db, QStringLiteral("SELECT [YEAR], RESTDAY_TYPE, RD_DESC FROM PPARA_RD"));
        for (rq.open(); !rq.eof(); rq.next())
            if (rq.text(QStringLiteral("YEAR")) == year && !restDesc.contains(rq.text(QStringLiteral("RESTDAY_TYPE"))))
                restDesc.insert(rq.text(QStringLiteral("RESTDAY_TYPE")), rq.text(QStringLiteral("RD_DESC")));
    }
}

// One employee's lines, appended to the register's.
class EmployeeLines {
public:
    // One object serves one employee and holds references to the arguments, so these must outlive
    // it. Call regularPay() first and deductions() last: the first line carries the status and
    // nett pay, and deductions fill gaps in lines that already exist.
    EmployeeLines(QList<RegisterLine>& lines, const RegisterEmployee& e, const RegisterDetails& d, const RegisterVariants& v)
        : lines_(lines), e(e), p(e.pay), d(d), v(v), first_(int(lines.size())), key(e.empCode.toUpper())
    {
    }

    void regularPay(const RegisterSelection& s, const PayGroupDates& periods);
    void earnings();
    void employerSide();
    void deductions();

private:
    // The reference returned points into the growing list, so finish with it before the next call,
    // as an append may move the lines. The kind ends up in COL_VAL4 and tells the sorts of line
    // apart.
    RegisterLine& newLine(Money kind)
    {
        RegisterLine l;
        l.empCode = e.empCode;
        l.empName = e.empName;
        l.deptCode = e.dept;
        l.catCode = e.cat;
        l.cstCode = e.cst;
        l.kind = kind;
        lines_.append(l);
        return lines_.last();
    }
    // Deductions go to the first of the employee's lines whose
    // deduction column is free, then to extra lines.
    void placeDeduction(Money extraKind, int& number, const QString& desc, Money amount)
    {
        // An empty description marks a free column, so desc must have text or the next deduction
        // would overwrite this one. With Employee CPF on the first line, the first deduction lands
        // on the second line, beside whatever earning stands there.
        for (int i = first_; i < lines_.size(); ++i)
            if (lines_[i].descr2.isEmpty()) {
                lines_[i].descr2 = desc;
                lines_[i].val5 = amount;
                return;
            }
        RegisterLine& l = newLine(extraKind);
        // Only deductions that found no free column use up a number.
        l.val3 = Money::fromUnits(number++);
        l.descr2 = desc;
        l.val5 = amount;
    }

    QList<RegisterLine>& lines_;
    const RegisterEmployee& e;
    const PayAmounts& p;
    const RegisterDetails& d;
    const RegisterVariants& v;
    // An index, not a reference, because the list may move as it grows. It keeps deductions off
    // the lines of the employees before.
    const int first_;
    const QString key;
};

// Writes the employee's first line: salary, basic pay, nett pay and status. The status is judged
// by the login period of the employee's pay group, also when the register covers a longer range.
void EmployeeLines::regularPay(const RegisterSelection& s, const PayGroupDates& periods)
{
    RegisterLine& l = newLine(line::RegularPay);
    l.payDesc = common::formatMoney(QStringLiteral("0.00"), e.newSalary);
    // Pay types starting with H show the pay days figure in val2, the column that overtime uses
    // for its hours. For the others it goes to val7, and only if working days are wanted.
    const bool hourly = e.payType.startsWith(QLatin1Char('H'));
    if (hourly)
        l.val2 = e.payDay;
    else if (s.showWorkingDays || v.workingDaysAlways)
        l.val7 = e.payDay;
    l.descr1 = QStringLiteral("Regular pay");
    // With the variable component shown, earnings() prints it separately, so the basic figure that
    // belongs with it is used here. If that figure is zero, the ordinary basic pay stands in.
    l.val1 = v.variableComponent && !e.basicNvc.isZero() ? e.basicNvc : p.basic;
    // Employee CPF takes this line's deduction column, which makes other deductions start further
    // down. Without CPF the column stays free, and the first deduction goes here.
    if (!p.cpfEe.isZero()) {
        l.descr2 = QStringLiteral("Employee CPF");
        l.val5 = p.cpfEe;
    }
    l.val6 = p.nett;
    // Marks the one line of the employee for which write() stores the status flags; on the other
    // lines they are null.
    l.statusLine = true;
    const PeriodStatus st = EmployeePeriodStatus(periods.of(e.payGroup), e.hired, e.terminated, e.lastPayment);
    switch (st) {
    case PeriodStatus::HiredTerminated:
        l.hireTerm = 1;
        l.terminationDate = e.terminated;
        l.hiredDate = e.hired;
        break;
    // The last payment date is carried in the termination date field, and the flag tells which of
    // the two it is.
    case PeriodStatus::LastPayment:
        l.last = 1;
        l.terminationDate = e.lastPayment;
        break;
    case PeriodStatus::Terminated:
    case PeriodStatus::TerminatedByLastPayment:
        l.term = 1;
        l.terminationDate = e.terminated;
        break;
    case PeriodStatus::Hired:
        l.hire = 1;
        l.hiredDate = e.hired;
        break;
    case PeriodStatus::Active: l.active = 1; break;
    }
    // Bank details go only with employees who joined, left or had a last payment in the period.
    if (st != PeriodStatus::Active) {
        l.bankId = e.bankId;
        l.bankAcNo = e.bankAcNo;
    }
}

// Appends the lines for what the employee earned on top of basic pay, in the order they print.
// Allowances that are negative or count as absence are passed over here and picked up by
// deductions().
void EmployeeLines::earnings()
{
    if (v.variableComponent && !p.nvc.isZero()) {
        RegisterLine& l = newLine(line::VariableComponent);
        l.descr1 = QStringLiteral("Monthly Variable Component");
        l.val1 = p.nvc;
    }
    for (const DetailRow& r : d.overtime.value(key)) {
        // Overtime is dropped only at zero, so a negative correction still prints. Shifts below
        // need an amount above zero.
        if (r.b.isZero())
            continue;
        RegisterLine& l = newLine(line::Overtime);
        l.descr1 = d.otDesc.value(r.type);
        l.val1 = r.b;
        l.val2 = r.a;
        // The type code doubles as the line's number; a code that is not a number gives zero.
        l.val3 = Money::parse(r.type).value_or(Money());
    }
    for (const DetailRow& r : d.shifts.value(key)) {
        if (r.b <= Money())
            continue;
        RegisterLine& l = newLine(line::Shift);
        l.descr1 = d.shiftDesc.value(r.type);
        l.val1 = r.b;
        l.val2 = r.a;
        l.val3 = Money::parse(r.type).value_or(Money());
    }
    const QList<DetailRow> allw = d.allowances.value(key);
    int n = 0;
    for (const DetailRow& r : allw) {
        // Together with the tests in deductions() this places each non-zero row once: 50 on an
        // ordinary code prints here, while -50, or 50 on an absence code, is handled there.
        if (d.codes.isAbsence(r.type) || r.c <= Money())
            continue;
        RegisterLine& l = newLine(line::Allowance);
        l.descr1 = d.codes.descOr(r.type);
        l.val1 = r.c;
        // Counts printed lines, so rows skipped above leave no gaps: the first allowance shown is
        // 1.
        l.val3 = Money::fromUnits(++n);
        if (!r.b.isZero())
            l.val2 = r.b;
        if (v.allowanceRate && !r.a.isZero())
            l.payDesc = common::floatToStr(r.a);
    }
    n = 0;
    for (const DetailRow& r : d.restDays.value(key)) {
        // Tests the quantity, not the amount, so a rest day worked without pay still shows.
        if (r.a <= Money())
            continue;
        RegisterLine& l = newLine(line::RestDay);
        // Falls back on the type code when the year has no description; overtime and shift lines
        // stay blank in that case.
        l.descr1 = d.restDesc.contains(r.type) ? d.restDesc.value(r.type) : r.type;
        l.val1 = r.b;
        l.val7 = r.a;
        l.val3 = Money::fromUnits(++n);
    }
}

// Gross pay is written even at zero, so an employee has at least two lines, and deductions at
// least one place to go besides the regular pay line. The amounts after it appear only when they
// are not zero.
void EmployeeLines::employerSide()
{
    newLine(line::Gross).descr1 = QStringLiteral("Gross Salary");
    lines_.last().val1 = p.gross;
    auto add = [&](Money kind, const char* text, Money value) {
        if (value.isZero())
            return;
        RegisterLine& l = newLine(kind);
        l.descr1 = QString::fromLatin1(text);
        l.val1 = value;
    };
    add(line::EmployerCpf, "Employer CPF", p.cpfEr);
    add(line::Fwl, "FWL", p.fwl);
    // SDF and MSO share one kind and differ only in their text.
    add(line::SdfMso, "SDF", p.sdf);
    add(line::SdfMso, "MSO", p.mso);
    // An employee with no YTDEMPL rows in the range gets none of the three wage lines.
    auto cw = d.cpfWages.constFind(key);
    if (cw != d.cpfWages.constEnd()) {
        add(line::CpfOrdinary, "CPF Ordinary Wage", (*cw)[0]);
        add(line::CpfAdditional, "CPF Additional Wages", (*cw)[1]);
        add(line::ActualAdditional, "Actual Additional Wages", (*cw)[2]);
    }
}

// Runs last because it fills the free right-hand columns of the lines made so far. Only what does
// not fit gets lines of its own.
void EmployeeLines::deductions()
{
    const QList<DetailRow> allw = d.allowances.value(key);
    // Shared by both branches below, so the numbers run on: after one absence allowance with
    // number 1, the first deduction that finds no free column gets 2.
    int extra = 1;
    for (const DetailRow& r : allw) {
        // A positive amount on an absence code gets a line on the earnings side. That line has a
        // free deduction column, which a later deduction can take.
        if (d.codes.isAbsence(r.type) && r.c > Money()) {
            RegisterLine& l = newLine(line::ExtraAllowance);
            l.descr1 = d.codes.descOr(r.type);
            l.val1 = r.c;
            l.val3 = Money::fromUnits(extra++);
        } else if (r.c < Money()) {
            placeDeduction(line::ExtraAllowance, extra, d.codes.descOr(r.type), r.c);
        }
    }
    // Takes only negative amounts and starts numbering afresh for each table. A row of type X with
    // quantity 1.5 reads "X (1.5 day)".
    auto nplPass = [&](const DetailRows& rows, Money kind, const char* unit) {
        int number = 1;
        for (const DetailRow& r : rows.value(key))
            if (r.b < Money())
                placeDeduction(kind, number,
                               r.type + QStringLiteral(" (") + shortNumber(r.a) + QLatin1Char(' ') + QLatin1String(unit)
                                   + QLatin1Char(')'),
                               r.b);
    };
    nplPass(d.nplDays, line::ExtraNplDays, "day");
    nplPass(d.nplHours, line::ExtraNplHours, "hour");
    nplPass(d.absences, line::ExtraAbsence, "day");
}

} // namespace

// Turns employees into printed lines, one after another. The list must be ordered by group, as the
// query in build() delivers it.
void LandscapeRegister::buildLines(const QList<RegisterEmployee>& employees)
{
    // Read before the loop, so the detail tables are queried once and not for each employee.
    const RegisterDetails details(db_, s_);
    const PayGroupDates periods(db_, s_.loginPeriod);

    QString currentGroup;
    progress_.start(int(employees.size()), QStringLiteral("Process Trx Record : "));
    for (const RegisterEmployee& e : employees) {
        progress_.setText(QStringLiteral("Process Trx Record : ") + e.empCode);
        if (!progress_.step()) {
            cancelled_ = true;
            break;
        }
        const PayAmounts& p = e.pay;
        // An employee whose amounts are all zero is left out, unless there is a daily rate and the
        // user asked for zero pay. Skipping comes before the group test, so a group of such
        // employees alone is not counted.
        if (allZero({p.deduction, p.allowance, p.gross, p.npl, p.basic, p.nett, p.cpfEe, p.sdf, p.fwl, p.cpfEr})
            && !(!p.dailyRate.isZero() && s_.includeZero))
            continue;
        const QString code = outerDept_ ? e.dept : e.cst;
        if (code != currentGroup) {
            ++groupCount_;
            currentGroup = code;
        }
        EmployeeLines lines(lines_, e, details, v_);
        lines.regularPay(s_, periods);
        lines.earnings();
        lines.employerSide();
        lines.deductions();
    }
    // Reached after a stop too, so the progress display is closed either way.
    progress_.end();
}

// Walks the employees again to fill the company totals, the status counts and one GroupTotals per
// code. The extra figures of the custom columns are fetched beforehand, so that the loop needs no
// query per employee.
void LandscapeRegister::buildTotals(const QList<RegisterEmployee>& employees)
{
    QSet<QString> withBank;
    {
        db::Query q(db_, QStringLiteral("SELECT DISTINCT EMP_CODE FROM EMP_BNK"));
        for (q.open(); !q.eof(); q.next())
            withBank.insert(q.text(QStringLiteral("EMP_CODE")));
    }
    // The allowance totals of the custom columns and the employer CPF of
    // the provision columns, per employee.
    QHash<QString, std::pair<Money, Money>> custom;
    if (v_.customColumns != RegisterVariants::CustomColumns::None) {
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
            "SELECT D.EMPCODE, D.ALLW_DED_CODE, SUM(D.AMOUNT) AS AMOUNT FROM P_DTRXAW D WHERE D.PERIOD >= "));
        f.appendText(f.addParam(s_.periodFrom) + QStringLiteral(" AND D.PERIOD <= ") + f.addParam(s_.periodTo));
        if (!s_.allCycles()) {
            f.appendText(QStringLiteral(" AND D.CYCLE IN ("));
            for (int i = 0; i < 4; ++i)
                f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s_.cycleCodes.value(i)));
            f.appendText(QStringLiteral(")"));
        }
        f.appendText(QStringLiteral(" AND D.ALLW_DED_CODE IN (") + f.addParam(v_.customCode1) + QStringLiteral(", ")
                     + f.addParam(v_.customCode2) + QStringLiteral(") GROUP BY D.EMPCODE, D.ALLW_DED_CODE"));
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            // An employee may bring two rows, one per code, and both meet in this pair: the first
            // custom code on the left, the second on the right.
            auto& c = custom[q.text(QStringLiteral("EMPCODE")).toUpper()];
            (q.text(QStringLiteral("ALLW_DED_CODE")) == v_.customCode1 ? c.first : c.second) += q.money(QStringLiteral("AMOUNT"));
        }
    }
    QHash<QString, std::pair<Money, Money>> employerCpf;
    // Only the Stav columns show employer CPF split into ordinary and additional wages, so other
    // variants save the query.
    if (v_.customColumns == RegisterVariants::CustomColumns::Stav) {
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
            "SELECT EMPCODE, SUM(OWCPFEMPER) AS OWCPFEMPER, SUM(AWCPFEMPER) AS AWCPFEMPER FROM YTDEMPL WHERE PERIOD >= "));
        f.appendText(f.addParam(s_.periodFrom) + QStringLiteral(" AND PERIOD <= ") + f.addParam(s_.periodTo));
        if (!s_.allCycles()) {
            f.appendText(QStringLiteral(" AND CYCLE IN ("));
            for (int i = 0; i < 4; ++i)
                f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s_.cycleCodes.value(i)));
            f.appendText(QStringLiteral(")"));
        }
        f.appendText(QStringLiteral(" GROUP BY EMPCODE ORDER BY EMPCODE"));
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            employerCpf.insert(q.text(QStringLiteral("EMPCODE")).toUpper(),
                               {q.money(QStringLiteral("OWCPFEMPER")), q.money(QStringLiteral("AWCPFEMPER"))});
    }
    const PayGroupDates periods(db_, s_.loginPeriod);

    progress_.start(int(employees.size()), QStringLiteral("Process Report in progress !"));
    for (const RegisterEmployee& e : employees) {
        if (!progress_.step()) {
            cancelled_ = true;
            break;
        }
        const PayAmounts& p = e.pay;
        // The head count takes only employees with some pay. One kept for the daily rate alone
        // passes on to the status counts and totals but is not a head.
        if (allZero({p.gross, p.fwl, p.nett, p.cpfEr, p.cpfEe, p.npl, p.allowance, p.deduction, p.sdf})) {
            if (!(!p.dailyRate.isZero() && s_.includeZero))
                continue;
        } else {
            ++company_.headCount;
        }
        const QString code = outerDept_ ? e.dept : e.cst;
        // A warning only: the employee is still included in the totals.
        if (!e.empCode.isEmpty() && !withBank.contains(e.empCode))
            prompt_.warning(QStringLiteral("Emloyee# ") + e.empCode
                            + QStringLiteral(" in Other Bank not found !,please save the Update employee record again ! "));
        switch (EmployeePeriodStatus(periods.of(e.payGroup), e.hired, e.terminated, e.lastPayment)) {
        case PeriodStatus::HiredTerminated: ++company_.hiredTerminated; break;
        case PeriodStatus::LastPayment: ++company_.lastPayment; break;
        case PeriodStatus::Terminated:
        case PeriodStatus::TerminatedByLastPayment: ++company_.terminated; break;
        case PeriodStatus::Hired: ++company_.hired; break;
        case PeriodStatus::Active: break;
        }
        // The daily rate serves just to recognise zero pay and is not totalled. The bonus is
        // cleared because buildLists() sums it from the allowance rows.
        PayAmounts added = p;
        added.bonus = Money();
        added.dailyRate = Money();
        company_.pay += added;
        // Kept in addition: the negative amount is also part of the company's nett pay above.
        if (p.nett.isNegative())
            company_.negativeNett += p.nett;
        // Groups are found by their position in groups_, which stays right when an append moves
        // the list. New groups join at the end, in the order their employees come.
        auto gi = groupIndex_.constFind(code);
        if (gi == groupIndex_.constEnd()) {
            gi = groupIndex_.insert(code, int(groups_.size()));
            groups_.append(GroupTotals{code, {}, {}, {}, {}, {}, {}, {}, {}});
        }
        GroupTotals& g = groups_[*gi];
        // Cleared after the company has been added and before the group is, so the variable
        // component is totalled for the company alone.
        added.nvc = Money();
        g.pay += added;
        const QString key = e.empCode.toUpper();
        if (v_.customColumns == RegisterVariants::CustomColumns::Vdq) {
            const auto c = custom.value(key);
            // field3 is worked out anew from the running sums, and the company gets just the
            // change. Sums of 100 and -40 give 140; an employee with 50 and -10 makes them 150 and
            // -50, so field3 is 200 and the company gains 60. Its total thus stays the sum of the
            // groups' field3.
            const Money before = g.field3;
            company_.custom[0] += c.first;
            g.field1 += c.first;
            company_.custom[1] += c.second;
            g.field2 += c.second;
            g.field3 = g.field1.abs() + g.field2.abs();
            company_.custom[2] += g.field3 - before;
        } else if (v_.customColumns == RegisterVariants::CustomColumns::Stav) {
            // The company's custom slots depend on the variant: here 0 and 1 hold employer CPF and
            // 2 and 3 the two allowance sums, while the Vdq columns use 0 to 2 for their three
            // fields.
            const auto c = custom.value(key);
            company_.custom[2] += c.first;
            g.fieldAmt1 += c.first;
            company_.custom[3] += c.second;
            g.fieldAmt2 += c.second;
            const auto cpf = employerCpf.value(key);
            g.owCpfEr += cpf.first;
            company_.custom[0] += cpf.first;
            g.awCpfEr += cpf.second;
            company_.custom[1] += cpf.second;
        }
    }
    progress_.end();
}

// Fills the company's list and one list per group: first the fixed totals if the variant prints
// them, then the allowance codes with their sums. Along the way it collects the bonus into the
// totals.
void LandscapeRegister::buildLists()
{
    const QString year = s_.loginPeriod.left(4);
    const AllowanceCodes codes(db_, year);
    const QString group = GroupColumn(s_);
    // A group can have bonus rows without an employee in the totals. It is then added here, and
    // write() stores it with nothing but the bonus.
    auto groupTotals = [&](const QString& code) -> GroupTotals& {
        auto gi = groupIndex_.constFind(code);
        if (gi == groupIndex_.constEnd()) {
            gi = groupIndex_.insert(code, int(groups_.size()));
            groups_.append(GroupTotals{code, {}, {}, {}, {}, {}, {}, {}, {}});
        }
        return groups_[*gi];
    };
    // Records the order in which groups first get a list, which is the order write() stores them
    // in.
    auto listOf = [&](const QString& code) -> TwoColumnList& {
        if (!groupLists_.contains(code))
            groupListOrder_.append(code);
        return groupLists_[code];
    };
    auto opt = [](Money m) { return m.isZero() ? std::optional<Money>() : std::optional<Money>(m); };
    if (v_.summaryTexts) {
        for (const GroupTotals& g : std::as_const(groups_)) {
            TwoColumnList& l = listOf(g.code);
            l.appendPair(QStringLiteral("BASIC$"), g.pay.basic, QStringLiteral("TOTAL NPL$"), g.pay.npl);
            l.appendPair(QStringLiteral("TOTAL OVERTIME$"), g.pay.ot, QStringLiteral("EMPLOYEE CPF$"), g.pay.cpfEe);
            // The pair appears if either side has an amount, and the other side is left blank: no
            // shift pay and 80 for rest days gives just TOTAL REST$ on the right.
            if (!g.pay.shift.isZero() || !g.pay.rest.isZero())
                l.appendPair(g.pay.shift.isZero() ? QString() : QStringLiteral("TOTAL SHIFT$"), opt(g.pay.shift),
                             g.pay.rest.isZero() ? QString() : QStringLiteral("TOTAL REST$"), opt(g.pay.rest));
        }
        const PayAmounts& c = company_.pay;
        companyList_.appendPair(QStringLiteral("BASIC$"), c.basic, QStringLiteral("TOTAL NPL$"), c.npl);
        companyList_.appendPair(QStringLiteral("TOTAL OVERTIME$"), c.ot, QStringLiteral("EMPLOYEE CPF$"), c.cpfEe);
        if (!c.shift.isZero() || !c.rest.isZero())
            companyList_.appendPair(c.shift.isZero() ? QString() : QStringLiteral("TOTAL SHIFT$"), opt(c.shift),
                                    c.rest.isZero() ? QString() : QStringLiteral("TOTAL REST$"), opt(c.rest));
    }
    company_.pay.bonus = Money();
    // Four queries: left and right side, each by group and for the company. The company's list
    // comes from its own sums and is not added up from the groups.
    for (const bool positive : {true, false}) {
        for (const bool byGroup : {true, false}) {
            common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT "));
            if (byGroup)
                f.appendText(group + QStringLiteral(" AS GROUP_CODE, "));
            f.appendText(QStringLiteral("D.ALLW_DED_CODE, SUM(D.AMOUNT) AS AMOUNT FROM P_DTRXAW D "
                                        "JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = D.EMPCODE "
                                        "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = "));
            f.appendText(f.addParam(s_.userId));
            if (v_.summaryTexts) {
                // The side follows the code's IS_GROSS mark in the year's ALLOWNCE table, not the
                // sign. As an inner join, this leaves out codes the table does not have for that
                // year.
                f.appendText(QStringLiteral(" JOIN ALLOWNCE A ON A.ALLOW_CODE = D.ALLW_DED_CODE AND A.[YEAR] = ") + f.addParam(year));
                f.appendText(QStringLiteral(" WHERE A.IS_GROSS = ") + f.addParam(positive ? QStringLiteral("A") : QStringLiteral("D")));
            } else {
                // The sign is tested on single records before they are summed, so a code with 100
                // and -30 shows 100 on the left and -30 on the right instead of 70.
                f.appendText(positive ? QStringLiteral(" WHERE D.AMOUNT > 0") : QStringLiteral(" WHERE D.AMOUNT < 0"));
            }
            f.append(PayRecordConditions(s_, QStringLiteral("D"), group));
            f.appendText(QStringLiteral(" GROUP BY "));
            if (byGroup)
                f.appendText(group + QStringLiteral(", "));
            f.appendText(QStringLiteral("D.ALLW_DED_CODE ORDER BY "));
            if (byGroup)
                f.appendText(group + QStringLiteral(", "));
            f.appendText(QStringLiteral("D.ALLW_DED_CODE"));
            db::Query q(db_);
            f.applyTo(q);
            q.open();
            const TwoColumnList::Side side = positive ? TwoColumnList::Side::Left : TwoColumnList::Side::Right;
            for (; !q.eof(); q.next()) {
                const QString code = q.text(QStringLiteral("ALLW_DED_CODE"));
                const Money sum = q.money(QStringLiteral("AMOUNT"));
                // Absence codes stay out of the lists and of the bonus.
                if (codes.isAbsence(code))
                    continue;
                // Codes starting with BONU are added to the bonus total and also listed like the
                // rest. Both sides add to the same total, so 1000 and -200 make a bonus of 800.
                const bool bonus = code.startsWith(QLatin1String("BONU"));
                if (byGroup) {
                    if (sum.isZero())
                        continue;
                    const QString g = q.text(QStringLiteral("GROUP_CODE"));
                    if (bonus)
                        groupTotals(g).pay.bonus += sum;
                    // With the summary texts, the side is the pass's.
                    const TwoColumnList::Side placed = v_.summaryTexts ? side
                        : sum > Money() ? TwoColumnList::Side::Left : TwoColumnList::Side::Right;
                    listOf(g).place(placed, code, sum);
                } else {
                    if (bonus)
                        company_.pay.bonus += sum;
                    companyList_.place(side, code, sum);
                }
            }
        }
    }
    // Gives an empty company list one blank line, which the test in write() lets through.
    if (companyList_.isEmpty())
        companyList_.appendEmpty();
}

// Stores the finished register for printing. Deletes and inserts form one transaction, so the
// user's four tables change together.
void LandscapeRegister::write()
{
    // The columns of the two variants need not exist in each database. The table itself is asked,
    // not the variant, so columns that are present but not in use are filled from the group's
    // untouched totals.
    const bool vdqColumns = db_.columnExists(QStringLiteral("PHTRXCST"), QStringLiteral("FIELD1"));
    const bool stavColumns = db_.columnExists(QStringLiteral("PHTRXCST"), QStringLiteral("OWCPFEMPER"));
    db::Transaction tx(db_);
    for (const char* t : {"P_HIST4", "PHTRXCST", "P_HIST2A", "P_HIST2"})
        db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE USERID = :U").arg(QLatin1String(t)), {{"U", s_.userId}});
    // Unset becomes null and a zero that was set stays zero, which keeps blank and 0.00 apart in
    // print.
    auto val = [](const std::optional<Money>& m) { return m ? db::Value(*m) : db::Value(); };
    {
        db::Query ins(db_, QStringLiteral(
            "INSERT INTO P_HIST4 (USERID, EMP_CODE, DEPT_CODE, CAT_CODE, CST_CODE, EMP_NAME, PAYDESC, COL_VAL1, COL_VAL2, "
            "COL_VAL3, COL_VAL4, COL_VAL5, COL_VAL6, COL_VAL7, DESCR1, DESCR2, HIRE, ACTIVE, TERM, HIRETERM, LAST, "
            "HIRED_DATE, TERMINATION_DATE, BANK_ID, BANK_AC_NO) VALUES (:U, :E, :D, :C, :S, :N, :P, :V1, :V2, :V3, :V4, "
            ":V5, :V6, :V7, :D1, :D2, :H, :A, :T, :HT, :L, :HD, :TD, :B, :BA)"));
        for (const RegisterLine& l : lines_) {
            ins.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("E"), l.empCode).bind(QStringLiteral("D"), l.deptCode);
            ins.bind(QStringLiteral("C"), l.catCode).bind(QStringLiteral("S"), l.cstCode).bind(QStringLiteral("N"), l.empName);
            ins.bind(QStringLiteral("P"), l.payDesc).bind(QStringLiteral("V1"), val(l.val1)).bind(QStringLiteral("V2"), val(l.val2));
            // COL_VAL4 is the odd one out: it takes the line's kind, not an amount.
            ins.bind(QStringLiteral("V3"), val(l.val3)).bind(QStringLiteral("V4"), l.kind).bind(QStringLiteral("V5"), val(l.val5));
            ins.bind(QStringLiteral("V6"), val(l.val6)).bind(QStringLiteral("V7"), val(l.val7));
            ins.bind(QStringLiteral("D1"), l.descr1).bind(QStringLiteral("D2"), l.descr2);
            // On the status line a flag is 0 or 1; on the others it is null, so they do not read
            // as employees with no status.
            auto flag = [&](int v) { return l.statusLine ? db::Value(double(v)) : db::Value(); };
            ins.bind(QStringLiteral("H"), flag(l.hire)).bind(QStringLiteral("A"), flag(l.active)).bind(QStringLiteral("T"), flag(l.term));
            ins.bind(QStringLiteral("HT"), flag(l.hireTerm)).bind(QStringLiteral("L"), flag(l.last));
            ins.bind(QStringLiteral("HD"), l.hiredDate).bind(QStringLiteral("TD"), l.terminationDate);
            ins.bind(QStringLiteral("B"), l.bankId).bind(QStringLiteral("BA"), l.bankAcNo);
            ins.exec();
        }
    }
    {
        QString cols = QStringLiteral("USERID, COST_CENTRE, SECTION_CODE, EMPCODE, BASIC, GROSS_WAGE, TOTAL_NPL, ANLV_BAL, "
                                      "OTAMT, TOTAL_ALLOWANCE, TOTAL_DEDUCTION, NETT_WAGE, SDF, CPF_WAGE, SHIFTAMT, CPFEMPEE, "
                                      "CPFEMPER, RESTAMT, FWL, BONUS");
        QString vals = QStringLiteral(":U, :G, '', '', :V1, :V2, :V3, :V4, :V5, :V6, :V7, :V8, :V9, :V10, :V11, :V12, :V13, "
                                      ":V14, :V15, :V16");
        // Column names and placeholders must grow together and in the same order, and the binds in
        // the loop depend on the same two conditions.
        if (vdqColumns) {
            cols += QStringLiteral(", FIELD1, FIELD2, FIELD3");
            vals += QStringLiteral(", :F1, :F2, :F3");
        }
        if (stavColumns) {
            cols += QStringLiteral(", OWCPFEMPER, AWCPFEMPER, FIELDAMT1, FIELDAMT2");
            vals += QStringLiteral(", :O1, :O2, :O3, :O4");
        }
        db::Query ins(db_, QStringLiteral("INSERT INTO PHTRXCST (%1) VALUES (%2)").arg(cols, vals));
        for (const GroupTotals& g : std::as_const(groups_)) {
            const PayAmounts& p = g.pay;
            // The group code goes into COST_CENTRE even when the register breaks on departments.
            ins.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("G"), g.code);
            // Bound by position as V1 to V16, so the order must match the column list above: the
            // fourth value, MSO, goes to ANLV_BAL and the sixteenth to BONUS. A new column needs
            // its place in both lists and a higher loop limit.
            const Money v[] = {p.basic, p.gross, p.npl, p.mso, p.ot, p.allowance, p.deduction, p.nett, p.sdf, p.cpfWage,
                               p.shift, p.cpfEe, p.cpfEr, p.rest, p.fwl, p.bonus};
            for (int i = 0; i < 16; ++i)
                ins.bind(QStringLiteral("V%1").arg(i + 1), v[i]);
            if (vdqColumns)
                ins.bind(QStringLiteral("F1"), g.field1).bind(QStringLiteral("F2"), g.field2).bind(QStringLiteral("F3"), g.field3);
            if (stavColumns)
                ins.bind(QStringLiteral("O1"), g.owCpfEr).bind(QStringLiteral("O2"), g.awCpfEr)
                    .bind(QStringLiteral("O3"), g.fieldAmt1).bind(QStringLiteral("O4"), g.fieldAmt2);
            ins.exec();
        }
    }
    auto writeList = [&](const QString& table, const QString& dept, const TwoColumnList& list) {
        db::Query ins(db_, QStringLiteral("INSERT INTO %1 (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_VAL1, COL_DESC2, COL_VAL2) "
                                          "VALUES (:U, :D, '', :C1, :V1, :C2, :V2)").arg(table));
        for (const ListLine& l : list.lines()) {
            // A value counts as present even at zero, so a pair without texts is dropped. A line
            // with neither text nor value passes and is stored as a blank one.
            if (l.code1.isEmpty() && l.code2.isEmpty() && (l.value1 || l.value2))
                continue;   // a pair whose two items were both left out
            ins.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("D"), dept);
            ins.bind(QStringLiteral("C1"), l.code1).bind(QStringLiteral("V1"), val(l.value1));
            ins.bind(QStringLiteral("C2"), l.code2).bind(QStringLiteral("V2"), val(l.value2));
            ins.exec();
        }
    };
    // Follows the recorded order, so that the rows go in as the groups were first met.
    for (const QString& code : std::as_const(groupListOrder_))
        writeList(QStringLiteral("P_HIST2A"), code, groupLists_.value(code));
    // The company's list has a table of its own and carries no group code.
    writeList(QStringLiteral("P_HIST2"), QString(), companyList_);
    tx.commit();
}

// Empties the employee lines alone. Group totals and both list tables keep their rows until the
// next write(), and the lines in memory are not touched.
void LandscapeRegister::clearLines()
{
    db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST4 WHERE USERID = :U"), {{"U", s_.userId}});
}

} // namespace velto::reports
