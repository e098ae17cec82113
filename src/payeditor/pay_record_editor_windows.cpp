// The pay-record editor's rules behind its companion windows: the detail
// grids' display rules, the payment page, the remark row, the allowance
// code rules and the leave-pay row of a "%" or "&" code.

#include "payeditor/pay_record_editor.h"
#include "payengine/levies.h"

#include "payrules/hire_proration.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "common/values/rounding.h"
#include "common/values/text_routines.h"
#include "payrules/day_rates.h"
#include "payrules/hire_proration.h"
#include "payengine/employee_pay.h"
#include "payengine/run_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

namespace velto::payrun {

namespace {

// Literals are read as Latin-1, one character per byte, so texts passed here must stay within that
// set; a UTF-8 literal with accents would come out as several wrong characters.
QString pwQ(const char* text) { return QString::fromLatin1(text); }

// The mask has a fixed length, so it gives no hint of how large the hidden total is.
const char* const kPayRecordMask = "**********";

// A leave-pay row's amounts follow its days, hours and rates.
void payWindowsFillAmounts(EditorLeavePay& lp)
{
    // Both parts are rounded to cents before they are added, so the total equals the two amounts
    // shown beside it. With a daily rate of 33.333 for 1.5 days and an hourly rate of 4.125 for 2
    // hours, the parts are 50.00 and 8.25 and the amount is 58.25.
    lp.dailyAmount = common::RoundDec(2, lp.dailyRate.mul(lp.day));
    lp.hourlyAmount = common::RoundDec(2, lp.hourlyRate.mul(lp.hour));
    lp.amount = common::RoundDec(2, lp.dailyAmount + lp.hourlyAmount);
}

// Only the first character decides, so an empty code is not a leave-pay code.
bool payWindowsLeavePayCode(const QString& code)
{
    return code.startsWith(QLatin1Char('%')) || code.startsWith(QLatin1Char('&'));
}

} // namespace

// ---- figures and lists for the windows ----------------------------------

QString CpfInformationText(const EditorCpfFigures& f)
{
    // This sum is used twice: as the first figure, and added to the earlier additional wages for
    // the sixth.
    const Money line1 = f.recordAw + f.otherRecordsAw;
    const Money line7 = f.cpfMax;
    // Figures and labels are paired by position alone, so an entry added or moved here needs the
    // same change in the label array and in the loop's count. The last figure is what remains of
    // the maximum: 20,000 less 5,000 paid before the month and 1,500 paid in it leaves 13,500. A
    // maximum of zero gives a balance of zero instead of a negative one.
    const Money values[8] = {
        line1,
        f.paidAwThisMonth,
        f.paidAwBeforeMonth,
        f.actualCpfWage,
        f.owUpToPeriod12 + f.recordOw + f.otherRecordsOw,
        f.awUpToMonth + line1,
        line7,
        line7.isZero() ? Money() : line7 - f.paidAwBeforeMonth - f.paidAwThisMonth,
    };
    // The leading and trailing blanks bring all eight labels to one width, so the colons line up
    // in a fixed-pitch font.
    static const char* const labels[8] = {
        " Cur Mth CPF Additional Wages  : ", " Cur Mth Paid Additional Wages : ", "     YTD Paid Additional Wages : ",
        "      Cur Mth Actual CPF wages : ", "Ordinary Wages up to Period 12 : ", "Additional Wages up to Cur Mth : ",
        "                       CPF Max : ", "               CPF Max Balance : ",
    };
    QStringList lines;
    // Amounts are set right in a field of 12 so that their decimal points stand under one another.
    for (int i = 0; i < 8; ++i)
        lines << pwQ(labels[i])
                     + common::FixedWidthField(common::formatMoney(pwQ("#,##0.00"), values[i]), 12, QLatin1Char('R'));
    return lines.join(pwQ("\r\n"));
}

// Pairs of caption and code. The entries are not in code order, so a selection has to be
// translated through the second element and not through its index. Code 0 is the one whose caption
// depends on the customer.
QList<std::pair<QString, QString>> PaymentModeList(const common::CustomerProfile& customer)
{
    return {
        {pwQ("Cash Payment"), pwQ("2")},
        {pwQ("Cheque Payment"), pwQ("1")},
        {Variants::of(customer).wholeDollarAmounts ? pwQ("B/F Payment") : pwQ("Giro Payment"), pwQ("0")},
        {pwQ("Cash Adjustment"), pwQ("3")},
        {pwQ("Cheque Adjustment"), pwQ("4")},
        {pwQ("TT Payment"), pwQ("5")},
    };
}

// ---- state read from the company ----------------------------------------

QString PayRecordEditor::paypara1Text(const char* column)
{
    // The column name is placed in the SQL text, since a name cannot be bound as a parameter, so
    // callers pass fixed literals. A column the company's table lacks gives an empty text, which
    // the callers below take as "not set".
    if (!db_.columnExists(pwQ("PAYPARA1"), pwQ(column)))
        return QString();
    // The row of the payroll year sorts first. If there is none, the row with the lowest RID of
    // any other year is used, so a year not yet set up still gets a setting. For period 202403 the
    // year looked for is 2024.
    return db::Query::scalar(db_, QStringLiteral("SELECT [%1] FROM PAYPARA1 ORDER BY CASE WHEN YEAR=:Y THEN 0 ELSE 1 END, RID")
                                      .arg(pwQ(column)),
                             {{pwQ("Y"), period_.left(4)}})
        .asString()
        .trimmed();
}

// Anything but an exact "T", a missing column included, means that leave is not linked, and
// SetLeaveTaken then accepts typed figures.
bool PayRecordEditor::linkLeave() { return paypara1Text("LINK_LEAVE") == QLatin1String("T"); }

bool PayRecordEditor::showsCpfInformation()
{
    const QString mode = paypara1Text("IS_MALAYSIA_PAYROLL");
    // An empty mode never shows the information, whatever the edition's list of modes holds.
    return !viewOnly_ && !mode.isEmpty() && editionVariants_.cpfInformationModes.contains(mode);
}

void PayRecordEditor::computeWagesHidden()
{
    // Cleared before the early return, so the answer for the employee shown before cannot carry
    // over to this one.
    wagesHidden_ = false;
    // Only modes T and Q, in either case and with blanks around them ignored, lead to a check;
    // under other modes the wages stay visible.
    const QString mode = options_.hideWageMode.trimmed().toUpper();
    if (empCode_.isEmpty() || (mode != QLatin1String("T") && mode != QLatin1String("Q")))
        return;
    const QString flag = db::Query::scalar(db_, pwQ("SELECT HIDE_WAGE FROM EMPLOYEE WHERE EMP_NO=:E"), {{pwQ("E"), empCode_}})
                             .asString()
                             .trimmed();
    // The employee's own HIDE_WAGE flag is just one input. The check weighs it together with the
    // user, the mode and the company's condition.
    common::HiddenWageCheck check(db_, options_.hideWageCondition);
    wagesHidden_ = check.WageHiddenFromUser(empCode_, options_.userId, mode, flag);
}

QString PayRecordEditor::PanelText(Money total) const
{
    return wagesHidden_ ? pwQ(kPayRecordMask) : total.toString(2);
}

QString PayRecordEditor::RestDayDescription(const QString& restDayType)
{
    const QString type = restDayType.trimmed();
    if (!db_.tableExists(pwQ("PPARA_RD")))
        return type;
    // The period's year is tried first and then 2017 as a fixed fallback. If neither year
    // describes the type, the trimmed type code itself is returned, so the caller still has
    // something to show.
    for (const QString& year : {period_.left(4), pwQ("2017")}) {
        db::Query q(db_, pwQ("SELECT RD_DESC FROM PPARA_RD WHERE YEAR=:Y AND RESTDAY_TYPE=:T"));
        q.bind(pwQ("Y"), year).bind(pwQ("T"), type);
        q.open();
        if (!q.eof())
            return q.text(pwQ("RD_DESC")).trimmed();
    }
    return type;
}

bool PayRecordEditor::IsLastMonthRow(DetailKind kind, const EditorRow& row)
{
    // The marker is a different text in each kind's own type column, and the whole value has to
    // match. Shift rows have no such marker and so never count as last month's.
    switch (kind) {
    case DetailKind::NplDay: return row.text(pwQ("NPL_DAY_TYPE")) == QLatin1String("NPL Day-L");
    case DetailKind::NplHour: return row.text(pwQ("NPL_HOUR_TYPE")) == QLatin1String("NPL Hr-L");
    case DetailKind::Absent: return row.text(pwQ("ABSENT_TYPE")) == QLatin1String("Absent-L");
    case DetailKind::Overtime: return row.text(pwQ("OT_TYPE")) == QLatin1String("L");
    case DetailKind::RestDay: {
        const QString t = row.text(pwQ("RESTDAY_TYPE"));
        return t == QLatin1String("2.0LDay#") || t == QLatin1String("1.0LDay#") || t == QLatin1String("0.5LDay#");
    }
    case DetailKind::Shift: return false;
    }
    return false;
}

// ---- status line and type panels ------------------------------------------

EditorRecordPanels PayRecordEditor::RecordPanels()
{
    EditorRecordPanels p;
    // Filled in before the employee is checked, so the panel shows the period even with nobody
    // selected. Period 202403 in run M reads "03/M ".
    p.period = period_.mid(4, 2) + QLatin1Char('/') + options_.runCode + QLatin1Char(' ');
    if (empCode_.isEmpty())
        return p;
    db::Query e(db_, pwQ("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
    e.bind(pwQ("E"), empCode_);
    e.open();
    if (e.eof())
        return p;
    const QString payType = e.text(pwQ("PAY_TYPE")).trimmed().toUpper();
    // The label depends on the first letter only, so every pay type starting with H counts hours.
    p.workDayLabel = payType.startsWith(QLatin1Char('H')) ? pwQ("Hour Worked") : pwQ("Days Worked");
    // Pay types outside these patterns leave the panel blank: "D3" gives "DR-3 " and "HR5" gives
    // "HR-5 ", but "D9" and "HR6" give nothing.
    if (payType == QLatin1String("SE"))
        p.payType = pwQ("1-SE ");
    else if (payType == QLatin1String("SN"))
        p.payType = pwQ("2-SN ");
    else if (payType.size() == 2 && payType[0] == QLatin1Char('D') && payType[1] >= QLatin1Char('1') && payType[1] <= QLatin1Char('8'))
        p.payType = pwQ("DR-") + payType[1] + QLatin1Char(' ');
    else if (payType.size() == 3 && payType.startsWith(QLatin1String("HR")) && payType[2] >= QLatin1Char('1') && payType[2] <= QLatin1Char('5'))
        p.payType = pwQ("HR-") + payType[2] + QLatin1Char(' ');
    p.payGroup = e.text(pwQ("PAY_GROUP")).trimmed();
    p.frequency = e.text(pwQ("IS_SEMI_MTH")).trimmed() == QLatin1String("T") ? pwQ("Semi Month") : pwQ("Monthly");
    const QString levy = e.text(pwQ("FUND_LEVY")).trimmed();
    if (levy == QLatin1String("CLASS1") || levy == QLatin1String("NONE")) {
        p.fundClass = levy + QLatin1Char(' ');
    } else if (levy == QLatin1String("PR")) {
        // Both limits are inclusive: exactly 1 year is still PR1, 1.5 years is PR2, exactly 2 is
        // still PR2 and anything longer is PR3.
        const Money years = payrules::YearsToPeriod(period_, e.value(pwQ("PR_APPROVE_DATE")).asDate());
        p.fundClass = years <= Money::fromUnits(1) ? pwQ("PR1 ") : years <= Money::fromUnits(2) ? pwQ("PR2 ") : pwQ("PR3 ");
    }

    // The hire and termination dates that fall in the pay group's window.
    db::Query g(db_, pwQ("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:G AND PERIOD=:P"));
    g.bind(pwQ("G"), p.payGroup).bind(pwQ("P"), options_.period);
    g.open();
    if (!g.eof()) {
        const QDate start = g.value(pwQ("START_DATE")).asDate(), end = g.value(pwQ("END_DATE")).asDate();
        const QDate hired = e.value(pwQ("HIRED_DATE")).asDate(), term = e.value(pwQ("TERMINATION_DATE")).asDate();
        const QDate last = e.value(pwQ("LAST_PAYMENT_DATE")).asDate();
        // Both ends of the window count as inside it, and a missing date is never inside.
        const auto within = [&](const QDate& d) { return d.isValid() && d >= start && d <= end; };
        const auto text = [&](const QDate& d) { return d.isValid() ? d.toString(session_.shortDateFormat) : QString(); };
        // The case with both dates has to be tested first, or the branch for the hire date alone
        // would take it and drop the termination. An employee hired on 4 March and leaving on 20
        // March in a March window gets both dates, in red.
        if (within(hired) && within(term)) {
            p.status = pwQ("Hired Date : ") + text(hired) + pwQ(" Termination Date : ") + text(term);
            p.statusRed = true;
        } else if (within(hired)) {
            p.status = pwQ("Hired Date : ") + text(hired);
        } else if (within(term)) {
            p.status = pwQ("Termination Date : ") + text(term);
            p.statusRed = true;
        } else if (term.isValid() && start.isValid() && term < start) {
            // The employee left before this window began, so the last payment date is shown too;
            // it stays blank if none is recorded.
            p.status = pwQ("Termination Date : ") + text(term) + pwQ(" Last Payment Date : ") + text(last);
            p.statusRed = true;
        }
    }
    // Collects the other runs of the same period that hold a row for this employee, joined without
    // a separator: runs E and B read "EB".
    db::Query c(db_, pwQ("SELECT CYCLE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE<>:C ORDER BY RID"));
    c.bind(pwQ("E"), empCode_).bind(pwQ("P"), period_).bind(pwQ("C"), options_.runCode);
    for (c.open(); !c.eof(); c.next())
        p.otherCycles += c.text(pwQ("CYCLE")).trimmed();
    return p;
}

EditorLoadStatus PayRecordEditor::ExistingRecordStatus()
{
    EditorLoadStatus st;
    // An empty status text means there is nothing to report. This covers records that exist, and
    // NewRecordStatus covers employees who have none, so at most one of the two speaks for the
    // same state.
    if (empCode_.isEmpty() || viewOnly_ || !hasRecord())
        return st;
    const QString code = empCode_;
    const QString stopped = db::Query::scalar(db_, pwQ("SELECT EMP_STATUS FROM EMPSERV WHERE EMP_NO=:E AND USERID=:U"),
                                              {{pwQ("E"), code}, {pwQ("U"), options_.userId}})
                                .asString()
                                .trimmed();
    // This returns before askClear is set, so the message is shown without offering to clear the
    // record.
    if (stopped == QLatin1String("S")) {
        st.text = pwQ("Employee Code [") + code + pwQ(" ] - Terminated");
        return st;
    }
    db::Query e(db_, pwQ("SELECT HIRED_DATE, TERMINATION_DATE, IS_SEMI_MTH FROM EMPLOYEE WHERE EMP_NO=:E"));
    e.bind(pwQ("E"), code);
    e.open();
    if (e.eof())
        return st;
    // Reads from the row on which the query above stands, so it can be used only after the
    // end-of-data check.
    const auto date = [&](const char* column) {
        const QDate d = e.value(pwQ(column)).asDate();
        return d.isValid() ? d.toString(session_.shortDateFormat) : QString();
    };
    const QString hired = date("HIRED_DATE"), terminated = date("TERMINATION_DATE");
    const bool semi = e.text(pwQ("IS_SEMI_MTH")).trimmed() == QLatin1String("T");
    // This may run a whole recalculation, so it comes after the checks that can end the method
    // cheaply.
    const QString term = computedContext().terminationCode;
    const QString clear = pwQ("Clear Employee record [") + code + pwQ(" ] - ");
    const QString& run = options_.runCode;
    // In run M a semi-monthly employee gets a message only for the codes NA and T, while any other
    // employee is reported whatever the code. In runs E, S and B it is the other way round: code M
    // is reported only for semi-monthly staff. Other runs report nothing.
    if (run == QLatin1String("M")) {
        if (term == QLatin1String("NA"))
            st.text = clear + pwQ("not hired ") + hired;
        else if (term == QLatin1String("T"))
            st.text = clear + pwQ("Terminated ") + terminated;
        else if (!semi)
            st.text = clear + pwQ("Monthly Staff");
    } else if (run == QLatin1String("E") || run == QLatin1String("S") || run == QLatin1String("B")) {
        if (term == QLatin1String("T"))
            st.text = clear + pwQ("Monthly Staff ") + terminated;
        else if (term == QLatin1String("NA"))
            st.text = clear + pwQ("not hired ") + hired;
        else if (term == QLatin1String("M") && semi)
            st.text = clear + pwQ("Monthly Staff ") + terminated;
    }
    // Every text built from the termination code asks whether the record should be cleared, so the
    // question simply follows from there being a text.
    st.askClear = !st.text.isEmpty();
    return st;
}

int PayRecordEditor::RateDecimals(DetailKind kind)
{
    const QString year = period_.left(4);
    // The two codes are kept until the period's year changes, so that painting a grid does not
    // query the table for each cell. The year is noted even when no row was found, and a missing
    // row is therefore not looked up again either.
    if (rateCodesYear_ != year) {
        db::Query q(db_, pwQ("SELECT CODE5, CODE6 FROM PAYPARA1 WHERE [YEAR]=:Y ORDER BY RID"));
        q.bind(pwQ("Y"), year);
        q.open();
        code5_ = q.eof() ? QString() : q.text(pwQ("CODE5")).trimmed();
        code6_ = q.eof() ? QString() : q.text(pwQ("CODE6")).trimmed();
        rateCodesYear_ = year;
    }
    // CODE6 governs the day-based kinds and CODE5 overtime, rest days and hourly no-pay leave.
    // Only the value "6" gives six decimals; any other value, or none, gives two.
    switch (kind) {
    case DetailKind::NplDay:
    case DetailKind::Absent:
        return code6_ == QLatin1String("6") ? 6 : 2;
    case DetailKind::Overtime:
    case DetailKind::NplHour:
    case DetailKind::RestDay:
        return code5_ == QLatin1String("6") ? 6 : 2;
    case DetailKind::Shift:
        break;
    }
    return 2;
}

bool PayRecordEditor::opensDaysWorked()
{
    return Variants::of(session_.customer).specialPayWindow && payTypeLetter() == QLatin1String("S") && hasRecord();
}

void PayRecordEditor::SetDaysWorked(double days)
{
    requireEditable();
    if (!opensDaysWorked())
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": the days worked are not kept for this record."));
    const Money worked = Money::fromDouble(days).rounded(2);
    // For records that pass opensDaysWorked, the SICKLV_BAL column holds the days worked. A zero
    // is stored too, but then PAYDAY and BASIC keep the values they have.
    setHeaderValue(pwQ("SICKLV_BAL"), worked.toDouble());
    if (worked.isZero())
        return;
    const ComputedContext& ctx = computedContext();
    if (worked > ctx.fullWorkDays)
        throw EditorRefused(pwQ("Days Worked must not exceed the Full Working Days!"));
    setHeaderValue(pwQ("PAYDAY"), worked.toDouble());
    // With no full working days there is nothing to divide by, so BASIC is left alone.
    if (ctx.fullWorkDays.isZero())
        return;
    // salary x worked / full, in ten-thousandths, half away from zero.
    const qint64 num = ctx.monthSalary.raw() * worked.raw();
    // The scale of the worked days cancels against that of the full days, so the quotient is again
    // a salary in ten-thousandths. A salary of 2,000.00 for 10 of 22 days is 20,000,000 x 100,000
    // / 220,000 = 9,090,909, that is 909.0909, and BASIC becomes 909.09.
    const qint64 den = ctx.fullWorkDays.raw();
    // Integer division cuts towards zero and the remainder takes the sign of the numerator, so the
    // rounding below has to work on absolute values.
    const qint64 q = num / den, r = num % den;
    // The quotient moves one step away from zero when twice the remainder reaches the divisor. For
    // -7 / 2 the quotient is -3 and the remainder -1; 2 x 1 reaches 2, so the result is -4.
    const qint64 share = q + ((2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den)) ? ((num < 0) != (den < 0) ? -1 : 1) : 0);
    setHeaderValue(pwQ("BASIC"), common::RoundDec(2, Money::fromRaw(share)));
}

EditorLoadStatus PayRecordEditor::NewRecordStatus()
{
    EditorLoadStatus st;
    if (empCode_.isEmpty() || viewOnly_ || hasRecord())
        return st;
    const QString code = empCode_;
    const ComputedContext& ctx = computedContext();
    // An excluded employee is reported ahead of anything else, and no recalculation is offered.
    if (ctx.paymentStopped) {
        st.text = pwQ("Employee# ") + code + pwQ(" is excluded in the payroll processing!");
        return st;
    }
    // The flag comes from the hire test over the run's dates in captureContext, and it outranks
    // the messages based on the termination code.
    if (ctx.backPayStaff) {
        st.text = pwQ("No payment for the backpayment staff!");
        return st;
    }
    db::Query e(db_, pwQ("SELECT HIRED_DATE, TERMINATION_DATE, IS_SEMI_MTH FROM EMPLOYEE WHERE EMP_NO=:E"));
    e.bind(pwQ("E"), code);
    e.open();
    if (e.eof())
        return st;
    const QDate hiredOn = e.value(pwQ("HIRED_DATE")).asDate();
    const auto text = [&](const QDate& d) { return d.isValid() ? d.toString(session_.shortDateFormat) : QString(); };
    const QString hired = text(hiredOn), terminated = text(e.value(pwQ("TERMINATION_DATE")).asDate());
    const bool semi = e.text(pwQ("IS_SEMI_MTH")).trimmed() == QLatin1String("T");
    const QString& term = ctx.terminationCode;
    const QString head = pwQ("Employee Code [") + code + pwQ(" ] - ");
    const QString& run = options_.runCode;
    // In run M, code C is named as a new hire only if the hire date lies between the run's start
    // and its middle, both included. Otherwise the chain goes on, and an employee who is not
    // semi-monthly ends up with the general monthly message.
    if (run == QLatin1String("M")) {
        if (term == QLatin1String("NA"))
            st.text = head + pwQ("not hired ") + hired;
        else if (term == QLatin1String("C") && hiredOn.isValid() && hiredOn >= ctx.runStart && hiredOn <= ctx.runMid)
            st.text = head + pwQ("newly hired on ") + hired + pwQ(" press Recalculate ");
        else if (term == QLatin1String("T"))
            st.text = head + pwQ("Terminated");
        else if (!semi)
            st.text = head + pwQ("Monthly Staff ");
    } else if (run == QLatin1String("E") || run == QLatin1String("S") || run == QLatin1String("B")) {
        if (term == QLatin1String("T")) {
            st.text = head + pwQ("Terminated ") + terminated;
        } else if (term == QLatin1String("C")) {
            // Only run E offers to calculate the record; in runs S and B a new hire gets no
            // message at all.
            if (run == QLatin1String("E")) {
                st.text = head + pwQ("newly hired on ") + hired + pwQ(" Calculate record ?");
                st.askRecalculate = true;
            }
        } else if (term == QLatin1String("NA")) {
            st.text = head + pwQ("not hired ") + hired;
        } else if (term == QLatin1String("M") && semi) {
            st.text = head + pwQ("Terminated ") + terminated;
        }
    }
    return st;
}

// ---- what the computation knew ------------------------------------------

void PayRecordEditor::captureContext()
{
    // Without a recalculation there is nothing to read, and a context captured earlier stays as it
    // is.
    if (!recalc_)
        return;
    const RecalculatedPay pay = recalc_->computation();
    // These references point into the local result above, so that object has to live until the
    // last figure has been copied.
    const EmployeeServices& env = pay.services;
    const EmployeeInputs& in = pay.in;
    ComputedContext c;
    // The CPF figures come from two places: this record's own from the CPF result, and those of
    // the month's other records from the other-cycles result. CpfInformationText adds the two
    // groups up, so they must stay apart here.
    c.cpf.recordAw = pay.cpf.CpfAdditionalWage;
    c.cpf.otherRecordsAw = pay.otherCycles.OtherCyclesAwWage;
    c.cpf.paidAwThisMonth = pay.otherCycles.OtherCyclesActualAwPaid;
    c.cpf.paidAwBeforeMonth = pay.cpf.YtdAwPaid;
    c.cpf.actualCpfWage = pay.cpf.CpfTotalWage;
    c.cpf.owUpToPeriod12 = pay.cpf.YtdOwCapped;
    c.cpf.recordOw = pay.cpf.CpfOrdinaryWage;
    c.cpf.otherRecordsOw = pay.otherCycles.OtherCyclesOwWage;
    c.cpf.awUpToMonth = pay.cpf.YtdCpfAw;
    c.cpf.cpfMax = pay.cpf.AwCeiling;
    c.monthSalary = in.career.MonthSalary;
    c.monthlyOrSemiMonthly = in.employee.IsMonthlyRated || in.employee.IsSemiMonthly;
    c.cpfComputed = pay.flags.CpfWrittenFromComputation;
    c.terminationCode = GetTerminationCode(in.key, in.window, env.employeeRow, env.variants);
    c.runStart = in.window.RunStartDate;
    c.runMid = in.window.RunMidDate;
    c.paymentStopped = IsPaymentStopped(env.employeeRow);
    // The flag records whether the hire rule applies between the run's first and last day;
    // NewRecordStatus turns it into its back-payment message.
    c.backPayStaff = payrules::NewHireInPayPeriod(env.ruleContext(), in.window.RunStartDate, in.window.RunEndDate);
    // The two halves together make the full month's working days, which SetDaysWorked uses both as
    // its upper limit and as its divisor.
    c.fullWorkDays = in.window.FirstHalfWorkDays + in.window.SecondHalfWorkDays;
    // Assigned as a whole at the end, so a failure on the way never leaves a half-filled context
    // behind.
    context_ = c;
}

// The employee's figures of the record as it now stands: computed over the
// working copy and undone, the working copy left as it is.
const PayRecordEditor::ComputedContext& PayRecordEditor::computedContext()
{
    // A context already at hand is returned without touching the database. The caller gets a
    // reference into context_, which is good only until that member is reset or replaced.
    if (context_)
        return *context_;
    // The recalculation works on the stored tables, so the working copy is written there first,
    // inside a transaction that is rolled back on both paths. Without the rollback, merely asking
    // for a status message would save the user's unsaved edits.
    db_.begin();
    try {
        writeWorkingToStored();
        recalculateOnStored(recalculationInput());
    } catch (...) {
        db_.rollback();
        throw;
    }
    db_.rollback();
    // If the recalculation captured nothing, an empty context is kept, so that callers get zeros
    // and blank codes and the next call does not repeat the work.
    if (!context_)
        context_ = ComputedContext{};
    return *context_;
}

// Unlike computedContext this never starts a calculation; before the first one the figures are
// simply zero.
EditorCpfFigures PayRecordEditor::cpfFigures() const { return context_ ? context_->cpf : EditorCpfFigures{}; }

// ---- manual CPF -------------------------------------------------------------

bool PayRecordEditor::cpfBoxOpen() const
{
    // The box depends on a context that already exists and whose CPF was written from the
    // computation, so it stays closed until a recalculation has been done.
    return changeFund_ && !viewOnly_ && context_ && context_->cpfComputed;
}

QStringList PayRecordEditor::cpfBoxColumns()
{
    QStringList box{pwQ("CPFEMPEE"), pwQ("CPFEMPER")};
    for (const Levy& levy : levies())
        box << levy.headerColumn;
    return box;
}

bool PayRecordEditor::cpfBoxFieldOpen(const QString& column) const
{
    if (!cpfBoxOpen())
        return false;
    // The two contribution columns are open whenever the box is, while a levy column also depends
    // on whether that levy may be typed in the current run.
    if (column == QLatin1String("CPFEMPEE") || column == QLatin1String("CPFEMPER"))
        return true;
    for (const Levy& levy : levies())
        if (levy.headerColumn == column)
            return levy.typedIn(options_.runCode);
    return false;
}

void PayRecordEditor::SetCpfBoxValue(const QString& column, Money value)
{
    requireEditable();
    // The column tests compare case exactly, so the name is put in capitals before it is checked
    // and before it is written.
    const QString c = column.toUpper();
    if (!cpfBoxFieldOpen(c))
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": ") + c + pwQ(" is computed; it is typed only after a recalculation of an employee whose CPF is changed by hand."));
    setHeaderValue(c, common::RoundDec(2, value));
}

// ---- calculator -------------------------------------------------------------

bool PayRecordEditor::ApplyCalculatorValue(const QString& lastEntryControl, qint64 rid, double value)
{
    requireEditable();
    // Maps the names of the grid controls to the kinds of detail row. Grid 7 and the edit box are
    // missing here because they hold the allowances and the basic pay, which have setters of their
    // own.
    static const std::pair<const char*, DetailKind> grids[] = {
        {"WWDBGRID1", DetailKind::NplDay}, {"WWDBGRID2", DetailKind::NplHour}, {"WWDBGRID3", DetailKind::Absent},
        {"WWDBGRID4", DetailKind::Overtime}, {"WWDBGRID5", DetailKind::Shift}, {"WWDBGRID6", DetailKind::RestDay},
    };
    const QString control = lastEntryControl.toUpper();
    const bool known = control == QLatin1String("WWDBGRID7") || control == QLatin1String("WWDBEDIT2")
                       || std::any_of(std::begin(grids), std::end(grids),
                                      [&](const auto& g) { return control == QLatin1String(g.first); });
    // The control name is tested first, so that a value coming from an unrelated control does not
    // set off a recalculation. A termination code of T also declines the value, with false instead
    // of an exception.
    if (!known || computedContext().terminationCode == QLatin1String("T"))
        return false;
    // The value is rounded to two decimals before it reaches a setter, quantities included: 1.239
    // becomes 1.24.
    const Money amount = common::RoundDec(2, Money::fromDouble(value));
    if (control == QLatin1String("WWDBGRID7")) {
        SetAllowanceAmount(rid, amount);
    } else if (control == QLatin1String("WWDBEDIT2")) {
        SetBasic(amount);
    } else {
        for (const auto& [name, kind] : grids)
            if (control == QLatin1String(name))
                SetQuantity(kind, rid, amount.toDouble());
    }
    return true;
}

// ---- payment page, leave taken, remark -----------------------------------

QString PayRecordEditor::OpenPaymentPage()
{
    if (empCode_.isEmpty())
        return QString();
    // An employee without a YTDEMPL row is refused here, whereas paymentMode answers the same case
    // with an empty text.
    if (!ytdRow())
        throw EditorRefused(pwQ("Unable to locate YTDEMPL Record!"));
    return paymentMode();
}

QString PayRecordEditor::paymentMode()
{
    // The payment mode is kept in the GRP_C_SHIFT column, whatever that name suggests.
    const std::optional<EditorRow> ytd = ytdRow();
    return ytd ? ytd->text(pwQ("GRP_C_SHIFT")) : QString();
}

void PayRecordEditor::SetChequeNo(Money number)
{
    requireEditable();
    if (!hasRecord())
        throw EditorRefused(pwQ("No Record Save !"));
    setHeaderValue(pwQ("CHEQNO"), number);
}

void PayRecordEditor::SetLeaveTaken(double annual, double sick)
{
    requireEditable();
    // With linked leave the figures belong to the leave records, so typing them is refused before
    // anything is written.
    if (linkLeave())
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": leave taken comes from the leave records."));
    if (!hasRecord())
        throw EditorRefused(pwQ("No Record Save !"));
    setHeaderValue(pwQ("ANLV_CUR"), annual);
    setHeaderValue(pwQ("SICKLV_CUR"), sick);
}

Money PayRecordEditor::remarkAmount()
{
    // Not every company's MVPTRX table has the NMSG column, so it is looked for first, and the
    // amount is zero without it.
    if (empCode_.isEmpty() || !db_.columnExists(pwQ("MVPTRX"), pwQ("NMSG")))
        return Money();
    return db::Query::scalar(db_, pwQ("SELECT NMSG FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                             {{pwQ("E"), empCode_}, {pwQ("P"), period_}, {pwQ("C"), options_.runCode}})
        .asMoney();
}

void PayRecordEditor::EnsureRemarkRow()
{
    requireEditable();
    // The search and the insert share one transaction. Calling this again for the same employee,
    // period and run finds the row and adds no second one; a new row carries only its three key
    // values.
    db::Transaction t(db_);
    const db::Value rid = db::Query::scalar(db_, pwQ("SELECT RID FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                                            {{pwQ("E"), empCode_}, {pwQ("P"), period_}, {pwQ("C"), options_.runCode}});
    if (rid.isNull())
        db::Query::run(db_, pwQ("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE) VALUES (:E, :P, :C)"),
                       {{pwQ("E"), empCode_}, {pwQ("P"), period_}, {pwQ("C"), options_.runCode}});
    t.commit();
}

QList<std::pair<QString, QString>> PayRecordEditor::MessageCodes()
{
    QList<std::pair<QString, QString>> out;
    // DESC is a reserved word in SQL, hence the brackets around the column name.
    db::Query q(db_, pwQ("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY='MSG' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(pwQ("CODE")).trimmed(), q.text(pwQ("DESC")).trimmed()});
    return out;
}

// ---- allowance codes ------------------------------------------------------

QString PayRecordEditor::AllowanceCpfMark(const QString& code)
{
    // Allowance codes are defined per year, so the year has to be part of the key: the same code
    // may carry another mark in another year.
    return db::Query::scalar(db_, pwQ("SELECT IS_FUND FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                             {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
        .asString()
        .trimmed();
}

void PayRecordEditor::SetAllowanceCode(qint64 rid, const QString& code)
{
    requireEditable();
    const QString c = code.trimmed().toUpper();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        // "NIL" marks a row the run wrote without a code.
        const bool nil = c == QLatin1String("NIL") && r.value(pwQ("NO")).asInt() == 0;
        // The code must be defined for the payroll year, not just for some year.
        const bool listed = !db::Query::scalar(db_, pwQ("SELECT RID FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                               {{pwQ("C"), c}, {pwQ("Y"), period_.left(4)}})
                                 .isNull();
        // An empty code is accepted without being listed, which lets the user blank the cell.
        // "NIL" passes only on a row whose NO is 0.
        if (!nil && !c.isEmpty() && !listed)
            throw EditorRefused(pwQ("Invalid Allowance code !"));
        // Only the working copy changes. The search through allowances() has already shown that
        // the id belongs to this record, so the id alone is enough to find the row.
        db::Query::run(db_, pwQ("UPDATE #P_DTRXAW SET ALLW_DED_CODE=:A WHERE RID=:R"), {{pwQ("A"), c}, {pwQ("R"), rid}});
        dirty_ = true;
        return;
    }
    throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": the row is not in this pay record."));
}

QList<EditorAllowanceCode> PayRecordEditor::AllowanceCodeList()
{
    // These names serve both as the columns to read and as the keys under which the caller finds
    // the flags, so the spelling has to match the table.
    static const char* const flags[] = {"IS_TAX", "IS_FUND", "IS_OT", "IS_NPL", "IS_GRP", "IS_NSP",
                                        "IS_PRORATE", "IS_FORMULA", "IS_GROSS", "IS_ACTIVE"};
    QList<EditorAllowanceCode> out;
    db::Query q(db_, pwQ("SELECT * FROM ALLOWNCE WHERE YEAR=:Y ORDER BY ALLOW_CODE"));
    q.bind(pwQ("Y"), period_.left(4));
    for (q.open(); !q.eof(); q.next()) {
        EditorAllowanceCode c;
        c.code = q.text(pwQ("ALLOW_CODE")).trimmed();
        c.desc = q.text(pwQ("DESC")).trimmed();
        for (const char* f : flags)
            c.flags.insert(pwQ(f), q.value(pwQ(f)).asString().trimmed());
        out << c;
    }
    return out;
}

EditorAllowanceMarks PayRecordEditor::AllowanceMarks(const QString& code)
{
    EditorAllowanceMarks m;
    const QString formula = db::Query::scalar(db_, pwQ("SELECT FORMULA_CODE FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                              {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
                                .asString()
                                .trimmed();
    // The table is not present in every company, and querying a missing one would fail, so its
    // existence is tested first. The same holds for PPARA_PR and EMP_ALW below.
    const bool advance = db_.tableExists(pwQ("ADVANCE"))
                         && !db::Query::scalar(db_, pwQ("SELECT RID FROM ADVANCE WHERE ALLW_DED_CODE=:C"), {{pwQ("C"), code}}).isNull();
    m.formulaOrAdvance = !formula.isEmpty() || advance;
    // A code with a formula or an advance is never marked as prorated as well; the first mark
    // wins.
    m.prorate = !m.formulaOrAdvance && db_.tableExists(pwQ("PPARA_PR"))
                && !db::Query::scalar(db_, pwQ("SELECT RID FROM PPARA_PR WHERE PRORATE_CODE=:C"), {{pwQ("C"), code}}).isNull();
    // Open means that neither a start nor an end month is set, with null and 0 counting alike. An
    // item with a start month and no end month does not qualify.
    m.openRecurring = db_.tableExists(pwQ("EMP_ALW"))
                      && !db::Query::scalar(db_, pwQ("SELECT RID FROM EMP_ALW WHERE EMP_NO=:E AND ALLOW_CODE=:C "
                                                     "AND (START_MTH IS NULL OR START_MTH=0) AND (END_MTH IS NULL OR END_MTH=0)"),
                                            {{pwQ("E"), empCode_}, {pwQ("C"), code}})
                              .isNull();
    return m;
}

QString PayRecordEditor::DeleteAllowanceQuestion(const QString& code) { return pwQ("Delete allowance ") + code; }

bool PayRecordEditor::ApplyBonusMonths(qint64 rid)
{
    requireEditable();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        const QString code = r.text(pwQ("ALLW_DED_CODE"));
        // False means that the typed amount stays as it is; an exception is thrown only when the
        // row id is not found.
        if (!code.startsWith(QLatin1String("BONU")))
            return false;
        const bool listed = !db::Query::scalar(db_, pwQ("SELECT RID FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                               {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
                                 .isNull();
        // Until it is replaced, the amount in the cell is read as a number of months from 1 to 12,
        // both included. A result above 12 can therefore not be taken for months on a second call.
        const Money months = r.money(pwQ("AMOUNT"));
        if (!listed || months < Money::fromUnits(1) || months > Money::fromUnits(12))
            return false;
        const ComputedContext& c = computedContext();
        if (!c.monthlyOrSemiMonthly)
            return false;
        // Multiplying before dividing keeps the rounding loss of the division from being
        // multiplied by the months. A salary of 3,000 with 2 typed gives 6,000 / 12 = 500.00.
        const Money amount = common::RoundDec(2, c.monthSalary.mul(months.toDouble()).div(qint64(12)));
        db::Query::run(db_, pwQ("UPDATE #P_DTRXAW SET AMOUNT=:A WHERE RID=:R"), {{pwQ("A"), amount}, {pwQ("R"), rid}});
        dirty_ = true;
        return true;
    }
    throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": the row is not in this pay record."));
}

bool PayRecordEditor::OpensLeavePay(qint64 rid)
{
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        const QString code = r.text(pwQ("ALLW_DED_CODE"));
        const Money amount = r.money(pwQ("AMOUNT"));
        // The amount has to look like a count of days, with both limits excluded: 30.5 opens the
        // window, 31 does not. Larger figures are taken as money already worked out.
        return payWindowsLeavePayCode(code) && amount > Money::fromUnits(-31) && amount < Money::fromUnits(31)
               && !db::Query::scalar(db_, pwQ("SELECT RID FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                     {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
                       .isNull();
    }
    return false;
}

bool PayRecordEditor::LeavePayHidesRates(const QString& code, bool fromWideWindow)
{
    const QString rate = db::Query::scalar(db_, pwQ("SELECT IS_GROSS_RATEPAY FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                           {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
                             .asString()
                             .trimmed();
    // The second test compares text, not numbers: an empty setting, "0", "1" and "2" hide the
    // rates and "3" shows them. From the wide window only "1" hides them.
    return fromWideWindow ? rate == QLatin1String("1") : rate.compare(QLatin1String("2")) <= 0;
}

// ---- leave pay ------------------------------------------------------------

std::optional<EditorLeavePay> PayRecordEditor::leavePay(const QString& code)
{
    // Companies that keep no leave-pay rows have no working copy of the table, and this reads as
    // "no row" instead of failing.
    if (!hasCopy(pwQ("P_DTRXLV")))
        return std::nullopt;
    db::Query q(db_, pwQ("SELECT * FROM #P_DTRXLV WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:A ORDER BY RID"));
    q.bind(pwQ("P"), period_).bind(pwQ("C"), options_.runCode).bind(pwQ("E"), empCode_).bind(pwQ("A"), code);
    q.open();
    if (q.eof())
        return std::nullopt;
    EditorLeavePay lp;
    lp.code = code;
    lp.day = q.value(pwQ("DAY")).asDouble();
    lp.hour = q.value(pwQ("HOUR")).asDouble();
    lp.dailyRate = q.value(pwQ("DAILYRATE")).asMoney();
    lp.hourlyRate = q.value(pwQ("HOURLYRATE")).asMoney();
    lp.dailyAmount = q.value(pwQ("DAILYAMT")).asMoney();
    lp.hourlyAmount = q.value(pwQ("HOURLYAMT")).asMoney();
    lp.amount = q.value(pwQ("AMOUNT")).asMoney();
    const QString type = q.text(pwQ("TYPE")).trimmed();
    // A blank type is read as C; SetLeavePay would otherwise refuse the row when OpenLeavePay
    // hands it back.
    lp.type = type.isEmpty() ? pwQ("C") : type;
    return lp;
}

EditorLeavePay PayRecordEditor::OpenLeavePay(qint64 allowanceRid)
{
    requireEditable();
    if (!hasCopy(pwQ("P_DTRXLV")))
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": this company keeps no leave-pay rows."));
    // The row is copied, as its code and its amount are both needed after the loop over the list
    // has ended.
    std::optional<EditorRow> item;
    for (const EditorRow& r : allowances())
        if (r.rid == allowanceRid)
            item = r;
    if (!item)
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": the row is not in this pay record."));
    const QString code = item->text(pwQ("ALLW_DED_CODE"));
    std::optional<EditorLeavePay> lp = leavePay(code);
    // Remembered because a row made just now is treated differently below from one that was
    // already there.
    const bool made = !lp;
    if (made) {
        // The row takes the id after the copy's highest, as every row the
        // editor adds to a working copy (copies may carry the stored rows'
        // ids, which the copy's own numbering knows nothing of).
        db::Query::run(db_, pwQ("INSERT INTO #P_DTRXLV ([RID], PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, TYPE) "
                                "VALUES ((SELECT COALESCE(MAX([RID]), 0) + 1 FROM #P_DTRXLV), :P, :C, :E, :A, 'C')"),
                       {{pwQ("P"), period_}, {pwQ("C"), options_.runCode}, {pwQ("E"), empCode_}, {pwQ("A"), code}});
        // Read back from the table, so that the new row passes through the same defaults as an
        // existing one.
        lp = leavePay(code);
    }
    // The amount typed in the grid is a count of days (or of hours for an
    // hourly formula) until the leave-pay row has its own.
    const Money typed = item->money(pwQ("AMOUNT"));
    // For these two codes the typed amount fills only a row made just now; for other codes it also
    // fills an existing row whose days and hours are both zero.
    const bool hourCodeOfItsOwn = code == QLatin1String("&DEDHR") || code == QLatin1String("%DEDHR");
    if ((made || !hourCodeOfItsOwn) && payTypeLetter() != QLatin1String("H") && typed >= Money::fromUnits(-31)
        && typed <= Money::fromUnits(31) && lp->day == 0 && lp->hour == 0) {
        const QString formula = db::Query::scalar(db_, pwQ("SELECT ACTUAL_FORMULA FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                                  {{pwQ("C"), code}, {pwQ("Y"), period_.left(4)}})
                                    .asString();
        // A typed 2.5 becomes 2.5 hours if the code's formula mentions HOURLY, and 2.5 days
        // otherwise.
        if (formula.contains(QLatin1String("HOURLY")))
            lp->hour = typed.toDouble();
        else
            lp->day = typed.toDouble();
    }
    // Has to be set before SetLeavePay is called, which refuses any row but the open one.
    leavePayCode_ = code;
    // The days and hours are remembered after the typed amount has been taken over, so closing
    // without the button returns to these values and not to zeros.
    leavePayDay_ = lp->day;
    leavePayHour_ = lp->hour;
    // The row is stored first because the pricing that follows reads its days, hours and type from
    // the table, not from this object.
    SetLeavePay(*lp);
    return FillLeavePayRates();
}

EditorLeavePay PayRecordEditor::FillLeavePayRates()
{
    requireEditable();
    if (leavePayCode_.isEmpty())
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": no leave-pay row is open."));
    const QString code = leavePayCode_;
    // Priced over the stored tables in a transaction that is undone; only
    // the row's rates and amounts come back, the rest of the working copy
    // (and its rows' ids) stays as it is.
    ensureRecalculation();
    // The priced figures are held in memory, since the row they are read from disappears with the
    // rollback.
    QMap<QString, db::Value> priced;
    db_.begin();
    try {
        writeWorkingToStored();
        // If the step did not run or left no row, the map stays empty and the working copy keeps
        // its present rates and amounts.
        if (recalc_->RunEditorStep(empCode_, EditorStep::LeavePayRates, code).ran) {
            db::Query q(db_, pwQ("SELECT DAILYRATE, HOURLYRATE, DAILYAMT, HOURLYAMT, AMOUNT FROM P_DTRXLV "
                                 "WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:A ORDER BY RID"));
            q.bind(pwQ("P"), period_).bind(pwQ("C"), options_.runCode).bind(pwQ("E"), empCode_).bind(pwQ("A"), code);
            q.open();
            if (!q.eof())
                for (const char* column : {"DAILYRATE", "HOURLYRATE", "DAILYAMT", "HOURLYAMT", "AMOUNT"})
                    priced.insert(pwQ(column), q.value(pwQ(column)));
        }
    } catch (...) {
        // The stored tables already hold the unsaved working copy at this point, so a failure has
        // to undo that before it is passed on.
        db_.rollback();
        throw;
    }
    db_.rollback();
    // Written only after the rollback, which would otherwise undo it as well. DAY, HOUR and TYPE
    // are not among the columns, so what the user typed stays.
    if (!priced.isEmpty())
        db::Query::run(db_, pwQ("UPDATE #P_DTRXLV SET DAILYRATE=:DR, HOURLYRATE=:HR, DAILYAMT=:DA, HOURLYAMT=:HA, AMOUNT=:A "
                                "WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:K"),
                       {{pwQ("DR"), priced.value(pwQ("DAILYRATE"))}, {pwQ("HR"), priced.value(pwQ("HOURLYRATE"))},
                        {pwQ("DA"), priced.value(pwQ("DAILYAMT"))}, {pwQ("HA"), priced.value(pwQ("HOURLYAMT"))},
                        {pwQ("A"), priced.value(pwQ("AMOUNT"))}, {pwQ("P"), period_}, {pwQ("C"), options_.runCode},
                         {pwQ("E"), empCode_}, {pwQ("K"), code}});
    const std::optional<EditorLeavePay> lp = leavePay(code);
    if (!lp)
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": no leave-pay row is open."));
    return *lp;
}

EditorLeavePay PayRecordEditor::SetLeavePay(const EditorLeavePay& values)
{
    requireEditable();
    // Only the row that OpenLeavePay opened can be changed; values carrying another code are
    // refused.
    if (leavePayCode_.isEmpty() || values.code != leavePayCode_)
        throw EditorRefused(pwQ("Employee# ") + empCode_ + pwQ(": no leave-pay row is open."));
    const QString type = values.type.trimmed().toUpper();
    // The indicator is tested after trimming and capitalising, so " l" is stored as L.
    if (type != QLatin1String("C") && type != QLatin1String("L") && type != QLatin1String("P"))
        throw EditorRefused(pwQ("'") + values.type + pwQ("' is not a pay-rate indicator."));
    // Read before the update, because the stored type is needed below to see whether it has
    // changed.
    const std::optional<EditorLeavePay> before = leavePay(values.code);
    EditorLeavePay lp = values;
    lp.type = type;
    // Amounts handed in by the caller are ignored and worked out again from days, hours and rates,
    // so the row cannot contradict itself.
    payWindowsFillAmounts(lp);
    db::Query::run(db_, pwQ("UPDATE #P_DTRXLV SET DAY=:D, HOUR=:H, DAILYRATE=:DR, HOURLYRATE=:HR, DAILYAMT=:DA, "
                            "HOURLYAMT=:HA, AMOUNT=:A, TYPE=:T "
                            "WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:K"),
                   {{pwQ("D"), lp.day}, {pwQ("H"), lp.hour}, {pwQ("DR"), lp.dailyRate}, {pwQ("HR"), lp.hourlyRate},
                    {pwQ("DA"), lp.dailyAmount}, {pwQ("HA"), lp.hourlyAmount}, {pwQ("A"), lp.amount}, {pwQ("T"), lp.type},
                    {pwQ("P"), period_}, {pwQ("C"), options_.runCode}, {pwQ("E"), empCode_}, {pwQ("K"), lp.code}});
    dirty_ = true;
    // A new type calls for new rates, so the typed ones are replaced by a fresh pricing. With the
    // type unchanged, rates typed by hand stay. FillLeavePayRates does not call back here, so the
    // two cannot loop.
    if (before && before->type != type)
        return FillLeavePayRates();
    return lp;
}

void PayRecordEditor::CloseLeavePay(bool byButton)
{
    // Closing when nothing is open does nothing, so a second call does no harm.
    if (leavePayCode_.isEmpty())
        return;
    const QString code = leavePayCode_;
    std::optional<EditorLeavePay> lp = leavePay(code);
    if (lp) {
        if (byButton) {
            // SetLeavePay works out the amounts on its own copy, so they are filled in here too
            // for the allowance update that follows.
            payWindowsFillAmounts(*lp);
            SetLeavePay(*lp);
            // The count typed in the allowance grid is now replaced by money: 2 days at 100.00
            // turn the AMOUNT from 2 into 200.00. The row is found by its code within this record,
            // not by its id.
            db::Query::run(db_, pwQ("UPDATE #P_DTRXAW SET AMOUNT=:A WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:K"),
                           {{pwQ("A"), lp->amount}, {pwQ("P"), period_}, {pwQ("C"), options_.runCode}, {pwQ("E"), empCode_},
                            {pwQ("K"), code}});
        } else {
            // Closed without the button: the days and hours go back, and the
            // amounts with them, so that the row never shows a figure its
            // days do not give.
            lp->day = leavePayDay_;
            lp->hour = leavePayHour_;
            // Only the days and hours are put back. The type is the one just read from the row, so
            // this call does not price again, and the amounts follow from the rates as they now
            // stand.
            SetLeavePay(*lp);
        }
    }
    // Cleared last, since both branches call SetLeavePay, which needs the open code.
    leavePayCode_.clear();
}

} // namespace velto::payrun
