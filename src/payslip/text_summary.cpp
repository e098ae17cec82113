#include "payslip/text_summary.h"

#include "payslip/text_sections.h"

#include "common/values/rounding.h"

namespace velto::payslip {

namespace {

bool summaryYtdShown(const TextSlipState& s)
{
    return s.choices.printYtd && s.ytd.has_value();
}

QString summaryCpfFwlLabel(const TextSlipState& s)
{
    const SlipEmployee& e = s.emp;
    if (s.choices.excludeFwl && !e.fwl.isZero())
        return blanks(10);
    if (!e.fwl.isZero())
        return slipLeft(QStringLiteral("FWL"), 10);
    if (!e.totalCpf.isZero())
        return slipLeft(s.labels.cpfFwl, 10);
    return blanks(10);
}

QString summaryCpfWageLabel(const TextSlipState& s)
{
    return s.emp.cpfWage.isZero() ? blanks(9) : slipLeft(s.labels.cpfWage, 9);
}

bool summaryCpfOptionEr(const TextSlipState& s)
{
    return s.choices.cpfOption == SlipCpfOption::CurErYtdEr || s.choices.cpfOption == SlipCpfOption::CurErYtdEe;
}

// A box line: border, left text, border, label cell, border, blank, value
// 1, border, value 2, blank, border, value 3 (or 13 blanks), border.
QString summaryBoxLine(const TextSlipState& s, QChar bar, const QString& left, const QString& label, const QString& v1,
                       const QString& v2, const std::optional<QString>& v3 = std::nullopt)
{
    const QString b(bar);
    return b + slipLeft(left, s.widths().boxLeft) + b + slipLeft(label, 10) + b + u' ' + slipRight(v1, 11) + b
         + slipRight(v2, 11) + u' ' + b + (v3 ? slipRight(*v3, 11) + QStringLiteral("  ") : blanks(13)) + b;
}

QString summaryEmptyCells(QChar bar)
{
    QString t = QStringLiteral("|          |            |            |             |");
    t.replace(u'|', bar);
    return t;
}

QString summaryBoxRule(const TextSlipState& s, QChar corner, QChar bar)
{
    const SlipTextLabels& l = s.labels;
    const int n = s.widths().boxRuleDashes;
    const bool pestiv = s.flags.totalEntitledLabels;
    QString t = QString(corner) + QString(pestiv ? 23 : 34, u'-') + QString(n, u'-');
    if (s.choices.printYtd) {
        t += QStringLiteral("-----<--") + slipRight(l.current, pestiv ? 15 : 7) + QStringLiteral("->  <--")
           + slipRight(l.ytd, pestiv ? 9 : 6) + QStringLiteral("->  <") + slipRight(l.balance, 10) + u'>';
    } else {
        t += QStringLiteral("-----<- CURRENT->---------------------------");
    }
    return t + QString(bar);
}

QString summaryMemoRule(const TextSlipState& s)
{
    const SlipTextLabels& l = s.labels;
    QString t = QStringLiteral("+----------------------------------") + QString(s.widths().boxRuleDashes, u'-');
    if (s.choices.printYtd)
        t += QStringLiteral("-----<-") + slipRight(l.current, 7) + QStringLiteral("-> | <--") + slipRight(l.ytd, 6)
           + QStringLiteral("->|<") + slipRight(l.balance, 11) + QStringLiteral(">|");
    else
        t += QStringLiteral("----|<- CURRENT->|------------|-------------|");
    return t;
}

Money summaryMidField(const TextSlipState& s, Money SlipMidMonth::*field)
{
    return s.mid ? (*s.mid).*field : Money();
}

struct SummarySlots {
    QString totals, boxRule, nett, gross, cpfWage, cpfWage2, cpfWage3, cpfBoth, cpfFwl, annual, sick, signature,
        overtime;
    QStringList zjk;
};

// A slot's left text replaced by one of its own width (the giro and cheque
// texts are 43 characters at either pitch).
QString summaryWithLeft(const TextSlipState& s, const QString& slot, const QString& left)
{
    return slot.left(1) + left + slot.mid(1 + s.widths().boxLeft);
}

SummarySlots buildSummarySlots(TextSlipState& s, QChar bar, QChar corner, const SlipLeaveFigure& figure,
                               bool withPassword)
{
    const TextSlipChoices& c = s.choices;
    const PitchWidths w = s.widths();
    const int L = w.boxLeft;
    const SlipTextLabels& l = s.labels;
    SummarySlots o;
    const QString cpfFwlLabel = summaryCpfFwlLabel(s);
    o.totals = SlipTotalsLine(s, bar);
    o.nett = summaryBoxLine(s, bar, PayslipMessageText(s, L, 1), l.nettWage, NettWageCell(s, 11, u'C'),
                            NettWageCell(s, 11, u'Y'));
    o.gross = summaryBoxLine(s, bar, PayslipMessageText(s, L, 2), l.grossWage, GrossWageCell(s, 11, u'C'),
                             GrossWageCell(s, 11, u'Y'));
    const QString left1 = SummaryLeftText(s, L, 1, withPassword), left2 = SummaryLeftText(s, L, 2, withPassword);
    const QString left3 = SummaryLeftText(s, L, 3, withPassword), left4 = SummaryLeftText(s, L, 4, withPassword);
    const QString cpfWageLabel = summaryCpfWageLabel(s);
    o.cpfWage = summaryBoxLine(s, bar, left1, cpfWageLabel, CpfWageCell(s, 11, u'C'), CpfWageCell(s, 11, u'Y'));
    o.cpfFwl = summaryBoxLine(s, bar, left2, cpfFwlLabel, CpfFwlCell(s, 11, u'C'), CpfFwlCell(s, 11, u'Y'));
    if (c.cpfOption == SlipCpfOption::BothEeEr) {
        o.cpfWage2 = summaryBoxLine(s, bar, PayslipMessageText(s, L, 2), cpfWageLabel, CpfWageCell(s, 11, u'C'),
                                    CpfWageCell(s, 11, u'Y'));
        o.cpfWage3 = summaryBoxLine(s, bar, QString(), cpfWageLabel, CpfWageCell(s, 11, u'C'), CpfWageCell(s, 11, u'Y'));
        if (s.emp.cpfEmployer > Money()) {
            const Money ytdEe = s.ytd ? s.ytd->cpfEmployee : Money(), ytdEr = s.ytd ? s.ytd->cpfEmployer : Money();
            o.cpfWage = summaryBoxLine(s, bar, left1, QStringLiteral("EE.CPF   "),
                                       CpfFieldCell(s, 11, u'C', s.emp.cpfEmployee, ytdEe),
                                       CpfFieldCell(s, 11, u'Y', s.emp.cpfEmployee, ytdEe));
            o.cpfBoth = summaryBoxLine(s, bar, left2, QStringLiteral("ER.CPF   "),
                                       CpfFieldCell(s, 11, u'C', s.emp.cpfEmployer, ytdEr),
                                       CpfFieldCell(s, 11, u'Y', s.emp.cpfEmployer, ytdEr));
        } else {
            o.cpfBoth = o.cpfFwl;
        }
    }
    if (bar == u' ' && l.cpfFwl.size() > 10) {
        o.cpfFwl = QString(bar) + slipLeft(left2, L) + QString(bar) + cpfFwlLabel + QString(bar)
                 + slipRight(CpfFwlCell(s, 11, u'C').trimmed(), 9) + QString(bar)
                 + slipRight(CpfFwlCell(s, 11, u'Y').trimmed(), 11) + u' ' + QString(bar) + blanks(13) + QString(bar);
    }
    auto leaveSlot = [&](const QString& left, const QString& label, int first, bool print) {
        if (!print)
            return summaryBoxLine(s, bar, left, QString(), QString(), QString(), QString());
        return summaryBoxLine(s, bar, left, label, LeaveBalanceText(s, 11, QString::number(first), figure),
                              LeaveBalanceText(s, 11, QString::number(first + 1), figure),
                              LeaveBalanceText(s, 11, QString::number(first + 2), figure));
    };
    const SlipSummaryExtras& x = s.extras;
    const QString emptyLeft;
    switch (s.variants.leave) {
    case SlipLeaveSlots::Loan:
        o.annual = leaveSlot(LoanMovementText(s, QStringLiteral("1")), l.annualLeave, 1, c.printAnnualLeave);
        o.sick = leaveSlot(LoanMovementText(s, QStringLiteral("2")), l.sickLeave, 4, c.printSickLeave);
        break;
    case SlipLeaveSlots::Vostrakel:
        o.annual = leaveSlot(left3, l.annualLeave, 1, c.printAnnualLeave);
        o.sick = c.printSickLeave ? leaveSlot(left4, l.sickLeave, 4, true) : leaveSlot(emptyLeft, QString(), 4, false);
        if (x.giro) {
            const SlipGiroCheque& g = *x.giro;
            const QString giro = QStringLiteral("GIRO : ") + slipLeft(g.bankId, 5) + QStringLiteral(" AC#: ")
                               + slipLeft(g.accountNo, 14) + slipRight(slipAmount(g.midNett), 10);
            const QString other = slipAmount(g.otherNett);
            const QString cheque = QStringLiteral("CHEQUE : ")
                                 + (other == QLatin1String("0.00") ? blanks(23) : slipLeft(g.particulars, 23))
                                 + slipRight(other, 10);
            o.cpfWage = summaryWithLeft(s, o.cpfWage, slipRight(giro, 43));
            o.cpfFwl = summaryWithLeft(s, o.cpfFwl, slipRight(cheque, 43));
        }
        break;
    case SlipLeaveSlots::Kvelu:
        o.annual = summaryBoxLine(s, bar, left3, QString(), QStringLiteral("YTD Entitle"), QStringLiteral("YTD Taken  "),
                                  QStringLiteral("YTD Balance"));
        o.sick = leaveSlot(left4, l.annualLeave, 1, true);
        break;
    case SlipLeaveSlots::Quardelinth:
        o.annual = summaryBoxLine(s, bar, QStringLiteral("CPF Equivalent Account"), QString(),
                                  slipAmount(x.topUp.currentA), slipAmount(x.topUp.ytdA));
        o.sick = summaryBoxLine(s, bar, QStringLiteral("CPF Member's Account"), QString(), slipAmount(x.topUp.currentB),
                                slipAmount(x.topUp.ytdB));
        break;
    case SlipLeaveSlots::Tolvex:
        o.cpfFwl = summaryBoxLine(s, bar, QStringLiteral("WB : Salary with benefits"), cpfFwlLabel, CpfFwlCell(s, 11, u'C'),
                                  CpfFwlCell(s, 11, u'Y'));
        o.annual = leaveSlot(QStringLiteral("WOB: Salary without benefits"), l.annualLeave, 1, c.printAnnualLeave);
        o.sick = leaveSlot(MidMonthSummaryText(s, L, QStringLiteral("TOLVEX")), l.sickLeave, 4, c.printSickLeave);
        break;
    case SlipLeaveSlots::Broskane:
    case SlipLeaveSlots::Standard:
        o.annual = leaveSlot(left3, l.annualLeave, 1, c.printAnnualLeave);
        o.sick = leaveSlot(left4, l.sickLeave, 4, c.printSickLeave);
        break;
    }
    switch (s.variants.second) {
    case SlipSecondSlots::Davuvevi:
        o.annual = leaveSlot(QStringLiteral("Days Worked : ") + slipAmount(x.daysWorked), QString(), 1, false);
        // The offshore text of this line is not defined for the payslip: the
        // line keeps its frame.
        o.sick = leaveSlot(emptyLeft, QString(), 4, false);
        break;
    case SlipSecondSlots::Keldinoth:
        o.sick = summaryBoxLine(s, bar, x.payCodeClaimDescription, QString(), slipAmount(x.payCodeClaimMonth),
                                slipAmount(x.payCodeClaimYear));
        break;
    case SlipSecondSlots::Porli:
        o.sick = summaryBoxLine(s, bar, QString(), slipLeft(QStringLiteral("T-OFF/PH"), 10),
                                LeaveBalanceText(s, 11, QStringLiteral("7"), figure),
                                LeaveBalanceText(s, 11, QStringLiteral("8"), figure),
                                LeaveBalanceText(s, 11, QStringLiteral("9"), figure));
        break;
    case SlipSecondSlots::Espp:
        o.sick = summaryBoxLine(s, bar, QString(), QStringLiteral("ESPP"), slipAmount(x.esppCurrent), slipAmount(x.esppYtd));
        break;
    case SlipSecondSlots::None:
        if (s.sessionCycle == QLatin1String("E") && c.midMonthFormat) {
            o.cpfFwl = summaryBoxLine(s, bar, MidMonthSummaryText(s, L, QStringLiteral("NETT")), cpfFwlLabel,
                                      CpfFwlCell(s, 11, u'C'), CpfFwlCell(s, 11, u'Y'));
            o.annual = leaveSlot(MidMonthSummaryText(s, L, QStringLiteral("CPF")), l.annualLeave, 1, c.printAnnualLeave);
            o.sick = leaveSlot(MidMonthSummaryText(s, L, QStringLiteral("WORK")), l.sickLeave, 4, c.printSickLeave);
        }
        break;
    }
    if (s.variants.zjk) {
        const char* const words[3] = {"Transport", "Commission", "Bonus"};
        for (int k = 0; k < 3; ++k)
            o.zjk << summaryBoxLine(s, bar, QString(), slipLeft(QString::fromLatin1(words[k]), 10),
                                    ReportCodeAmountText(s, 11, QString::number(k * 2 + 1)),
                                    ReportCodeAmountText(s, 11, QString::number(k * 2 + 2)),
                                    ReportCodeAmountText(s, 11, QStringLiteral("A")));
    }
    o.signature = SlipSignatureText(s);
    o.boxRule = summaryBoxRule(s, corner, bar);
    const QString emptyRest = QString(bar) + blanks(10) + QString(bar) + u' ' + blanks(11) + QString(bar) + blanks(11)
                            + u' ' + QString(bar) + blanks(11) + QStringLiteral("  ") + QString(bar);
    if (!s.flags.overtimePeriodHeader && !c.oldFormat && c.printOvertimePeriod
        && s.emp.payType != QLatin1String("SE")) {
        const QString left = QStringLiteral("OVERTIME PERIOD: ") + slipDate(s.otStart) + QStringLiteral(" TO ")
                           + slipDate(s.otEnd) + (c.pitch == 15 ? blanks(23) : QString());
        o.overtime = QString(bar) + slipLeft(left, L) + emptyRest;
    } else {
        o.overtime = QString(bar) + blanks(L) + emptyRest;
    }
    return o;
}

} // namespace

QString SlipTotalsLine(TextSlipState& s, QChar bar)
{
    const PitchWidths w = s.widths();
    const SlipTextLabels& l = s.labels;
    const QString sep = s.choices.removeLines ? QStringLiteral(" ") : QStringLiteral("|");
    const bool hourly = s.flags.hourlyStaffByRate && s.emp.payType.startsWith(u'H');
    const QString currency = hourly ? s.emp.fcurrCode : s.payCurrency();
    QString lead;
    if (hourly)
        lead = slipLeft(QStringLiteral("Hours:") + slipAmount(s.totals.hours), 14);
    else if (l.earningsTotal != QLatin1String("TOTAL EARNINGS+REIMBURSEMENT"))
        lead = blanks(14);
    return QString(bar) + lead + slipLeft(currency, w.totalsW1 - 4) + u' ' + l.earningsTotal + u' ' + sep
         + slipRight(slipAmount(s.totals.earnings), w.totalsW2) + blanks(3) + sep + blanks(9)
         + slipLeft(currency, w.totalsW3 - 1) + u' ' + l.deductionsTotal + u' ' + sep
         + slipRight(slipAmount(s.totals.deductions), 11) + QStringLiteral("  ") + QString(bar);
}

SlipSummaryVariants SlipSummaryVariantsOf(const Variants& cu, const QString& location)
{
    SlipSummaryVariants v;
    if (cu.loanMovements)
        v.leave = SlipLeaveSlots::Loan;
    else if (cu.giroChequeLines)
        v.leave = SlipLeaveSlots::Vostrakel;
    else if (cu.entitlementHeadings)
        v.leave = SlipLeaveSlots::Kvelu;
    else if (cu.hireAwareBankLines)
        v.leave = SlipLeaveSlots::Broskane;
    else if (cu.providentTopUp)
        v.leave = SlipLeaveSlots::Quardelinth;
    else if (cu.salaryWithBenefits)
        v.leave = SlipLeaveSlots::Tolvex;
    if (cu.daysWorkedSlip)
        v.second = SlipSecondSlots::Davuvevi;
    else if (cu.payCodeClaimLine)
        v.second = SlipSecondSlots::Keldinoth;
    else if (cu.timeOffLines)
        v.second = SlipSecondSlots::Porli;
    else if (cu.esppLine)
        v.second = SlipSecondSlots::Espp;
    v.claimSection = cu.claimSection;
    v.leaveSection = cu.leaveSection;
    v.plombSection = cu.branchLeaveSlip;
    v.trelvoLine = cu.companyUenLine;
    v.zjk = location == QLatin1String("ZJK");
    return v;
}

SlipTopUp ProvidentTopUpOfPeriod(Money base, Money employerCpf, Money cap)
{
    const Money contribution = common::RoundDec(2, base.mul(qint64(10)).div(qint64(100), 4));
    const Money E = employerCpf, M = cap;
    SlipTopUp t;
    if (E.isZero()) {
        if (contribution > M) {
            t.currentA = M;
            t.currentB = contribution - M;
        } else {
            t.currentA = contribution;
        }
    } else if (contribution <= E) {
        // Nothing on top of what the employer paid.
    } else if (M <= E) {
        t.currentB = contribution - E;
    } else {
        t.currentA = M - E;
        t.currentB = contribution - E - t.currentA;
        if (t.currentB < Money())
            t.currentB = Money();
    }
    return t;
}

QString LoanMovementText(const TextSlipState& s, const QString& code)
{
    if (code != QLatin1String("2"))
        return QStringLiteral("Deduction : Addition:    B/F:        C/F:  ");
    const SlipSummaryExtras& x = s.extras;
    return slipLeft(slipAmount(x.loanDeduction), 9) + blanks(3) + slipLeft(slipAmount(x.loanAddition), 9) + blanks(3)
         + slipLeft(slipAmount(x.loanBroughtForward), 9) + u' ' + slipRight(slipAmount(x.loanCarriedForward), 9);
}

QString ReportCodeAmountText(const TextSlipState& s, int width, const QString& kind)
{
    bool ok = false;
    const int k = kind.toInt(&ok);
    if (!ok || k < 1 || k > 6)
        return blanks(width);
    return slipRight(slipAmountGrouped(s.extras.reportCodeSums[k - 1]), width);
}

QString MidMonthSummaryText(const TextSlipState& s, int width, const QString& name)
{
    if (name == QLatin1String("TOLVEX")) {
        const QString t = s.choices.customFormat
                              ? QStringLiteral("Total WB Salary : S$ ") + slipLeft(slipAmount(s.extras.wbSalary), 12)
                              : blanks(10);
        return slipLeft(t, width);
    }
    if (!s.mid)
        return slipRight(QString(), width);
    const SlipMidMonth& m = *s.mid;
    QString t;
    if (name == QLatin1String("NETT")) {
        t = QStringLiteral("MID NETT PAY : ") + slipRight(slipAmount(m.nettWage), 8) + u' ' + QStringLiteral("GROSSWAGE: ")
          + slipRight(slipAmount(m.grossWage), 8);
    } else if (name == QLatin1String("CPF")) {
        Money cpfFwl;
        if (!m.totalCpf.isZero() && m.fwl.isZero())
            cpfFwl = summaryCpfOptionEr(s) ? m.cpfEmployer : m.totalCpf;
        else if (m.totalCpf.isZero() && !m.fwl.isZero())
            cpfFwl = s.choices.excludeFwl ? Money() : m.fwl;
        t = QStringLiteral("MID CPF WAGE : ") + slipRight(slipAmount(m.cpfWage), 8) + u' ' + QStringLiteral("CPF/FWL  : ")
          + slipRight(slipAmount(cpfFwl), 8);
    } else if (name == QLatin1String("WORK")) {
        t = QStringLiteral("MID MTH DAY/HOUR : ") + slipRight(slipAmount(m.payDay), 8);
    }
    return slipRight(t, width);
}

QString NettWageCell(const TextSlipState& s, int width, QChar mode)
{
    if (mode == u'Y')
        return summaryYtdShown(s) ? slipRight(slipAmount(s.ytd->nettWage), width) : slipRight(QString(), width);
    Money v = s.emp.nettWage;
    if (s.choices.payPeriod == SlipPayPeriod::MidAndEndMonth && s.mid) {
        if (s.choices.printMidAdvance)
            v = s.emp.nettWage - s.mid->grossWage;
        else if (s.flags.midMonthNettDeducted)
            v = s.emp.nettWage - s.mid->nettWage;
    }
    return slipRight(slipAmount(v), width);
}

QString GrossWageCell(const TextSlipState& s, int width, QChar mode)
{
    if (s.flags.daysWorkedSlip)
        return QStringLiteral(" ");
    if (mode == u'Y')
        return summaryYtdShown(s) ? slipRight(slipAmount(s.ytd->grossWage), width) : slipRight(QString(), width);
    return slipRight(slipAmount(s.emp.grossWage), width);
}

QString CpfWageCell(const TextSlipState& s, int width, QChar mode)
{
    if (summaryCpfWageLabel(s).trimmed().isEmpty() || s.flags.daysWorkedSlip)
        return slipRight(QString(), width);
    if (s.variants.leaveSection) {
        // The leave layout prints the bonus items in these cells.
        if (mode == u'Y')
            return s.choices.printYtd ? slipRight(slipAmount(s.extras.bonusYtd), width) : slipRight(QString(), width);
        return slipRight(slipAmount(s.extras.bonusCurrent), width);
    }
    if (mode == u'Y')
        return summaryYtdShown(s) ? slipRight(slipAmount(s.ytd->cpfWage), width) : slipRight(QString(), width);
    return slipRight(slipAmount(s.emp.cpfWage), width);
}

QString CpfFwlCell(const TextSlipState& s, int width, QChar mode)
{
    if (s.flags.daysWorkedSlip || summaryCpfFwlLabel(s).trimmed().isEmpty())
        return slipRight(QString(), width);
    const bool excl = s.choices.excludeFwl;
    if (mode == u'Y') {
        if (!summaryYtdShown(s))
            return slipRight(QString(), width);
        const SlipYtd& y = *s.ytd;
        if (!y.totalCpf.isZero() && y.fwl.isZero()) {
            if (s.choices.cpfOption == SlipCpfOption::CurErYtdEr)
                return slipRight(slipAmount(y.cpfEmployer), width);
            if (s.choices.cpfOption == SlipCpfOption::CurErYtdEe)
                return slipRight(slipAmount(y.cpfEmployee.abs()), width);
            return slipRight(slipAmount(y.totalCpf), width);
        }
        if (y.totalCpf.isZero() && !y.fwl.isZero())
            return slipRight(excl ? blanks(4) : slipAmount(y.fwl), width);
        return slipRight(slipAmount(y.totalCpf), width);
    }
    const SlipEmployee& e = s.emp;
    if (!e.totalCpf.isZero() && e.fwl.isZero())
        return slipRight(slipAmount(summaryCpfOptionEr(s) ? e.cpfEmployer : e.totalCpf), width);
    if (e.totalCpf.isZero() && !e.fwl.isZero())
        return slipRight(excl ? blanks(4) : slipAmount(e.fwl), width);
    return slipRight(slipAmount(e.totalCpf), width);
}

QString CpfFieldCell(const TextSlipState& s, int width, QChar mode, Money current, Money ytd)
{
    if (summaryCpfWageLabel(s).trimmed().isEmpty())
        return slipRight(QString(), width);
    if (mode == u'C')
        return slipRight(slipAmount(current.abs()), width);
    if (!s.choices.printYtd)
        return QStringLiteral(" ");
    return s.ytd ? slipRight(slipAmount(ytd.abs()), width) : slipRight(QString(), width);
}

QString LeaveBalanceText(const TextSlipState& s, int width, const QString& code, const SlipLeaveFigure& figure)
{
    if (!figure)
        return slipRight(QString(), width);
    const bool kvelu = s.flags.entitlementHeadings;
    const bool cur = s.choices.currentMonthBalance;
    QString leave = QStringLiteral("SICK"), mode;
    const int n = code.toInt();
    if (n >= 1 && n <= 3)
        leave = QStringLiteral("ANNU");
    switch (n) {
    case 1:
    case 4:
        if (s.choices.ytdWithoutCurrentTaken)
            return slipRight(QString(), width);
        mode = n == 1 && kvelu ? QStringLiteral("E") : QStringLiteral("C");
        break;
    case 2:
    case 5:
        mode = (cur || (n == 2 && kvelu)) ? QStringLiteral("X") : QStringLiteral("Y");
        break;
    case 3:
    case 6:
        mode = (cur || (n == 3 && kvelu)) ? QStringLiteral("Z") : QStringLiteral("B");
        break;
    default:
        // Codes 7 to 9 add up two leave codes of the run form for one
        // customer; no such codes are kept anywhere, so they print the
        // sick-leave balance as for every other customer.
        mode = QStringLiteral("B");
        break;
    }
    return slipRight(slipAmountGrouped(figure(leave, mode)), width);
}

QString PayslipMessageText(const TextSlipState& s, int width, int n)
{
    QString t;
    if (n == 1 && s.choices.printOldSalary)
        t = QStringLiteral("Old Basic : ") + slipAmount(s.emp.oldSalary);
    else if (s.choices.messageFromEmployee)
        t = n == 1 ? QStringLiteral("MSG:") + s.emp.message1 : QStringLiteral("   :") + s.emp.message2;
    else
        t = n == 1 ? s.choices.payMessage1 : s.choices.payMessage2;
    return slipLeft(t, width);
}

QString SdfText(const TextSlipState& s)
{
    return QStringLiteral("SDF : ") + slipLeft(slipAmountGrouped(s.emp.sdf), 10);
}

QString MsoText(const TextSlipState& s)
{
    const QString& o = s.choices.oeaIra;
    if (o == QLatin1String("1") || o == QLatin1String("2") || o == QLatin1String("3"))
        return QStringLiteral("MSO : ") + slipLeft(slipAmountGrouped(s.emp.anlvBal), 10);
    return QStringLiteral("MSO : ") + slipLeft(slipAmountGrouped(s.medisave), 10);
}

QString ChequeNumbersText(const TextSlipState& s)
{
    QString list;
    for (Money n : s.chequeNumbers)
        if (!n.isZero())
            list += u',' + QString::number(n.units());
    if (!list.startsWith(u','))
        return QString();
    return QStringLiteral("Cheque# : ") + list.mid(1, 30);
}

Money MidMonthDeduction(const TextSlipState& s, Money midField)
{
    if (s.choices.payPeriod == SlipPayPeriod::MidAndEndMonth && s.flags.midMonthNettDeducted && s.mid)
        return -midField;
    return Money();
}

Money SumFixedBankAmounts(const TextSlipState& s)
{
    Money sum;
    for (const SlipBankAccount& b : s.banks) {
        if (!s.flags.bankPaymentAmounts) {
            if (!b.amount.isZero())
                sum += b.amount;
        } else if (!b.percent.isZero()) {
            sum += common::RoundDec(2, b.amount);
        }
        // Rows without a percentage add the employee's allowance amount of
        // the bank-payment code, which this run does not read.
    }
    return sum;
}

Money BankAccountAmount(const TextSlipState& s, int index, QStringList* warnings)
{
    if (index < 0 || index >= s.banks.size())
        return Money();
    const Money bankAmt = s.emp.bankAmount;
    const Money midBank = MidMonthDeduction(s, summaryMidField(s, &SlipMidMonth::bankAmount));
    if (s.banks.size() == 1)
        return common::RoundDec(2, bankAmt) + midBank;
    if (bankAmt.isZero())
        return Money();
    const bool bankPayment = s.flags.bankPaymentAmounts;
    const Money fixed = SumFixedBankAmounts(s) - midBank;
    if (!bankPayment && bankAmt < fixed && warnings)
        *warnings << QStringLiteral("Employee #") + s.emp.empCode + QStringLiteral(" Fixed Amount cannot greater than nettwage !");
    const SlipBankAccount& key = s.banks[index];
    if (!fixed.isZero()) {
        if (!bankPayment)
            return key.amount.isZero() ? bankAmt - fixed : key.amount;
        return key.bankCode != s.emp.empCode ? fixed : common::RoundDec(2, bankAmt);
    }
    auto share = [&](const SlipBankAccount& b) { return common::RoundDec(2, bankAmt.mul(b.percent.toDouble() / 100.0, 4)); };
    if (key.bankCode == s.emp.empCode) {
        Money others;
        for (int i = 0; i < s.banks.size(); ++i)
            if (i != index)
                others += share(s.banks[i]);
        return bankAmt - others;
    }
    return share(key);
}

QString SummaryLeftText(const TextSlipState& s, int width, int n, bool withPassword)
{
    const TextSlipChoices& c = s.choices;
    const Variants& cu = s.flags;
    QString t;
    auto bankText = [&](int index, int accWidth, int amountWidth, bool withAmount) {
        const SlipBankAccount& b = s.banks[index];
        QString r = QStringLiteral("BANK:") + slipLeft(b.bankId + b.branch, 8) + QStringLiteral("AC#:");
        if (!withAmount)
            return r + slipLeft(b.accountNo, accWidth);
        const QString a = slipAmountGrouped(BankAccountAmount(s, index));
        if (a.size() > 10)
            return r + slipLeft(b.accountNo, 14) + slipRight(a, 12);
        return r + slipLeft(b.accountNo, 16) + slipRight(a, amountWidth);
    };
    if (cu.hireAwareBankLines) {
        const bool hired = s.emp.hiredDate.isValid() && s.emp.hiredDate >= s.periodStart && s.emp.hiredDate <= s.periodEnd;
        const bool left = s.emp.terminationDate.isValid() && s.emp.terminationDate >= s.periodStart
                       && s.emp.terminationDate <= s.periodEnd;
        if (n == 3 && hired)
            t = QStringLiteral("Date Hired    : ") + s.emp.hiredDate.toString(QStringLiteral("dd/MM/yyyy"));
        if (n == 4 && left)
            t = QStringLiteral("Date Resigned : ") + s.emp.terminationDate.toString(QStringLiteral("dd/MM/yyyy"));
    } else {
        const int index = n - 1;
        if (index < s.banks.size() && !s.banks[index].bankId.isEmpty()) {
            const bool amountShown = c.printBankAmount || cu.alwaysShowsBankAmount;
            t = amountShown ? bankText(index, 16, 10, true) : bankText(index, 24, 0, false);
            if (amountShown && !cu.bankPaymentAmounts
                && slipAmountGrouped(BankAccountAmount(s, index)) == QLatin1String("0.00"))
                t.clear();
        }
        const bool plovent = cu.noChequeLines;
        if (!plovent) {
            if (n == 3) {
                t.clear();
                if (c.printSdf)
                    t = SdfText(s);
                if (c.printMedisave)
                    t += u' ' + MsoText(s);
                if (s.banks.size() >= 3 && c.printThirdBank) {
                    const SlipBankAccount& b = s.banks[2];
                    t = QStringLiteral("BANK:") + slipLeft(b.bankId + b.branch, 8) + QStringLiteral("AC#:")
                      + slipLeft(b.accountNo, 16);
                    if (c.printBankAmount)
                        t += slipRight(slipAmountGrouped(BankAccountAmount(s, 2)), 10);
                }
            } else if (n == 4) {
                const Money cash = s.emp.cashAmount + MidMonthDeduction(s, summaryMidField(s, &SlipMidMonth::cashAmount));
                const Money cheque =
                    s.emp.chequeAmount + MidMonthDeduction(s, summaryMidField(s, &SlipMidMonth::chequeAmount));
                const QString cashText = slipAmountGrouped(cash), chequeText = slipAmountGrouped(cheque);
                if (!cash.isZero() && !cheque.isZero())
                    t = QStringLiteral("CASH: ") + slipLeft(cashText, 16) + QStringLiteral("CHEQUE: ") + slipLeft(chequeText, 16);
                else if (!cash.isZero())
                    t = QStringLiteral("CASH: ") + slipLeft(cashText, 16);
                else if (!cheque.isZero()) {
                    t = QStringLiteral("CHEQUE: ") + slipLeft(chequeText, 16);
                    if (!cu.chequeWithoutNumbers) {
                        t += u' ' + ChequeNumbersText(s);
                    } else if (!s.banks.isEmpty()) {
                        const SlipBankAccount& b = s.banks[0];
                        t = QStringLiteral("BANK:") + slipLeft(b.bankId + b.branch, 8) + QStringLiteral("AC#:")
                          + slipLeft(b.accountNo, 16) + (c.printBankAmount ? slipRight(chequeText, 10) : QString());
                    }
                } else {
                    t.clear();
                }
                if (!c.printBankAmount)
                    t.clear();
            }
        } else if (n == 3 && c.printSdf) {
            t = SdfText(s);
        } else if (n == 3 && !s.emp.chequeAmount.isZero()) {
            t = QStringLiteral("BANK:") + slipLeft(QStringLiteral("CHEQ"), 6) + QStringLiteral("AC#:") + blanks(16)
              + slipRight(slipAmountGrouped(s.emp.chequeAmount), 12);
        } else if (n == 4 && !s.emp.cashAmount.isZero()) {
            t = QStringLiteral("BANK:") + slipLeft(QStringLiteral("CASH"), 6) + QStringLiteral("AC#:") + blanks(16)
              + slipRight(slipAmountGrouped(s.emp.cashAmount), 12);
        }
        if (!c.printBankCode)
            t.clear();
    }
    if (n == 3 && c.printEPassword && withPassword)
        t += QStringLiteral("Payslip Password :") + s.emp.ePass;
    return slipLeft(t, width);
}

void SetSlipOvertimePeriod(TextSlipState& s, const std::optional<SlipOvertimeRow>& row)
{
    QDate start = s.periodStart, end = s.periodEnd;
    if (row) {
        start = row->start;
        end = row->end;
        const bool semi = s.emp.isSemiMonthly == QLatin1String("T");
        if (!s.showFull && semi && s.choices.payPeriod == SlipPayPeriod::EndMonth)
            start = row->mid.day() == 1 ? row->mid : row->mid.addDays(1);
        else if (!s.showFull && semi && s.choices.payPeriod == SlipPayPeriod::MidMonth)
            end = row->mid;
    }
    if (s.emp.hiredDate.isValid() && s.emp.hiredDate >= start && s.emp.hiredDate <= end)
        start = s.emp.hiredDate;
    if (s.emp.terminationDate.isValid() && s.emp.terminationDate >= start && s.emp.terminationDate <= end)
        end = s.emp.terminationDate;
    s.otStart = start;
    s.otEnd = end;
}

QString SlipSignatureText(const TextSlipState& s)
{
    if (s.flags.daysWorkedSlip)
        return QStringLiteral("  this document is computer generated, no signature is required.");
    return QStringLiteral("  ") + s.labels.approval + QStringLiteral(" : _______________________    ") + s.labels.receipt
         + QStringLiteral(" :_______________________");
}

SlipLines WriteSummaryBox(TextSlipState& s, const SlipLeaveFigure& figure, QStringList* warnings)
{
    const TextSlipChoices& c = s.choices;
    const Variants& cu = s.flags;
    if (cu.totalEntitledLabels) {
        s.labels.current = QStringLiteral("TOTAL ENTITLED");
        s.labels.ytd = QStringLiteral("YTD TAKEN");
        s.labels.balance = QStringLiteral("BALANCE");
    }
    if (warnings && s.banks.size() > 1)
        BankAccountAmount(s, 0, warnings);
    const SlipFrame f = s.frame();
    const SummarySlots o = buildSummarySlots(s, f.bar, f.corner, figure, true);
    SlipLines out;
    QStringList& file = out.file;
    if (cu.ruledSummaryBox) {
        QString rule = o.boxRule;
        rule.replace(u'-', u' ');
        file << blanks(96) << blanks(71) + QStringLiteral("NETT PAY     ") + slipLeft(slipAmount(s.emp.nettWage), 12)
             << blanks(96) << rule << o.totals << o.nett;
    } else {
        file << o.totals << o.boxRule << o.nett;
    }
    const bool both = c.cpfOption == SlipCpfOption::BothEeEr;
    file << (both && cu.grossAsSecondCpfWage ? o.cpfWage2 : o.gross);
    // The third CPF-wage line exists only with both CPF shares printed (the
    // leave layout leaves a line of its detail area for it then); without
    // it no empty line breaks the frame.
    if (s.variants.leaveSection && !o.cpfWage3.isEmpty())
        file << o.cpfWage3;
    file << o.cpfWage << (both ? o.cpfBoth : o.cpfFwl);
    const bool noLeaveLines = (cu.claimSection && c.payslipCtrlSize == 17)
                           || cu.branchLeaveSlip;
    const bool alwaysSlots = cu.hireAwareBankLines || cu.salaryWithBenefits || c.midMonthFormat;
    const PitchWidths w = s.widths();
    if (!noLeaveLines) {
        if (alwaysSlots || c.printAnnualLeave || !c.printSdf)
            file << o.annual;
        else
            file << QString(f.bar) + QStringLiteral("SDF : ") + slipLeft(slipAmountGrouped(s.emp.sdf), w.boxLeft - 6)
                        + summaryEmptyCells(f.bar);
        if (alwaysSlots || cu.daysWorkedSlip || !(c.printMedisave && !c.printSickLeave))
            file << o.sick;
        else
            file << QString(f.bar) + SummaryLeftText(s, w.boxLeft, 4) + summaryEmptyCells(f.bar);
    }
    if (!c.oldFormat && !cu.daysWorkedSlip)
        file << o.overtime;
    file << o.zjk;

    if (s.ePayslip) {
        const SummarySlots m = buildSummarySlots(s, u'|', u'+', figure, false);
        out.memo << m.totals << summaryMemoRule(s) << m.nett << m.gross << m.cpfWage << (both ? m.cpfBoth : m.cpfFwl)
                 << m.annual << m.sick << m.overtime;
    }
    auto both96 = [&](const QString& fileText, const QString& memoText) {
        out.file << slipLeft(fileText, 96);
        out.memo << slipLeft(memoText, 96);
    };
    const SlipSummaryVariants& v = s.variants;
    if (v.claimSection) {
        for (const QString& line : BuildClaimSection(s.extras.claims))
            both96(line, line);
    } else if (v.leaveSection) {
        const QStringList lines = BuildLeaveSection(s.extras.annualLeave);
        both96(lines[0], lines[0]);
        both96(lines[1], lines[1]);
    } else if (v.plombSection) {
        const QString rule = QStringLiteral(
            "----------------<-- Current -->-<- Y.T.D.-><-Balance->----------------------------------------");
        both96(QString(f.bar) + rule + QString(f.bar), u'|' + rule + u'|');
        SlipPlombLeave p = s.extras.plomb;
        const Money ytdEr = s.ytd ? s.ytd->cpfEmployer : Money();
        p.employerCpfCell = CpfFieldCell(s, 13, u'C', s.emp.cpfEmployer, ytdEr);
        const QStringList lines = BuildPlombLeaveLines(p);
        // Forfeited leave is printed before the other paid leave.
        for (int i : {0, 1, 2, 3, 5, 4, 6})
            both96(lines[i], lines[i]);
    }
    if (v.trelvoLine && c.pitch == 12) {
        QString text;
        if (!s.trelvoCompany.isEmpty())
            text += s.trelvoCompany + QStringLiteral(", ");
        if (!s.trelvoUen.isEmpty())
            text += s.trelvoUen + QStringLiteral(", ");
        text += s.trelvoEan;
        text += blanks(qMax(0, 93 - int(text.size())));
        file << QString(f.bar) + u' ' + text + QString(f.bar);
        out.memo << QStringLiteral("| ") + text + u'|';
    }
    file << QString(f.corner) + QString(w.frame, f.rule) + QString(f.corner);
    out.memo << QStringLiteral("+") + QString(w.frame, u'-') + QStringLiteral("+");
    if (cu.daysWorkedSlip) {
        both96(o.signature, o.signature);
        return out;
    }
    if (cu.compactOwnFormat)
        return out;
    if (c.payslipCtrlSize == 17) {
        if (c.printApproval)
            both96(o.signature, o.signature);
        else if (c.oldFormat)
            both96(QString(), QString());
    } else {
        both96(c.printApproval ? o.signature : QString(), c.printApproval ? o.signature : QString());
    }
    return out;
}

QStringList BuildForeignPaySummary(TextSlipState& s, const QList<SlipBankTransfer>& transfers)
{
    const bool p15 = s.choices.pitch == 15;
    const int w[5] = {p15 ? 48 : 33, p15 ? 16 : 15, p15 ? 23 : 18, p15 ? 13 : 11, 13};
    const QString bar(s.frame().bar);
    auto line = [&](const QStringList& cells) {
        QString t = bar;
        for (int i = 0; i < 5; ++i)
            t += cells.value(i, blanks(w[i])) + bar;
        return t;
    };
    QStringList out;
    out << SlipTotalsLine(s, s.frame().bar);
    out << QString(s.frame().corner)
               + (p15 ? QStringLiteral("------------------------------------------------------------------<--SOURCE.AMT----------><--EX.RATE.--><--PAYOUT--->") : QStringLiteral("--------------------------------------------------<--SOURCE.AMT-----><-EX.RATE.-><--PAYOUT--->"))
               + bar;
    out << line({PayslipMessageText(s, w[0], 1)});
    out << line({PayslipMessageText(s, w[0], 2), slipRight(s.labels.nettWage, w[1]),
                 u' ' + slipRight(s.payCurrency() + NettWageCell(s, 11, u'C').trimmed(), w[2] - 1)});
    out << line({});
    for (int i = 0; i < 2; ++i) {
        if (i < transfers.size()) {
            const SlipBankTransfer& b = transfers[i];
            out << line({slipLeft(b.bank, w[0]), blanks(w[1]), slipRight(b.source, w[2]), slipRight(b.rate, w[3]),
                         slipRight(b.payout, w[4])});
        } else {
            out << line({});
        }
    }
    if (s.choices.printOvertimePeriod) {
        const QString start = QStringLiteral("OVERTIME PERIOD: ") + slipDate(s.otStart) + QStringLiteral(" TO ");
        if (!p15) {
            out << line({slipLeft(start, w[0])});
            out << line({slipLeft(blanks(17) + slipDate(s.otEnd), w[0])});
        } else {
            out << line({});
            out << line({slipLeft(start + slipDate(s.otEnd), w[0])});
        }
    } else {
        out << line({}) << line({});
    }
    return out;
}

QStringList WriteForeignPaySummary(TextSlipState& s, const QList<SlipBankTransfer>& transfers)
{
    QStringList out = BuildForeignPaySummary(s, transfers);
    const SlipFrame f = s.frame();
    out << QString(f.corner) + QString(out.first().size() - 2, f.rule) + QString(f.corner);
    out << (s.choices.printApproval ? slipLeft(SlipSignatureText(s), 96) : blanks(96));
    return out;
}

} // namespace velto::payslip
