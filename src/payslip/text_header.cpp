#include "payslip/text_header.h"

#include "common/values/text_routines.h"

namespace velto::payslip {

namespace {

const char* const kSlipMonthAbbrev[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

QString headerRule(const TextSlipState& s, const SlipFrame& f, QChar end)
{
    return QString(end) + QString(s.widths().frame, f.rule) + QString(end);
}

QString headerLine1(const TextSlipState& s, const SlipFrame& f)
{
    const PitchWidths w = s.widths();
    const QString bar(f.bar);
    if (s.choices.oldFormat || s.flags.daysWorkedSlip)
        return bar + u' ' + slipLeft(s.companyName, w.headerW1 + 46) + QStringLiteral(" DEPT#: ")
             + PayslipGroupCode(s, 10) + PayslipPeriodLabel(s, 13) + u' ' + bar;
    return bar + u' ' + slipLeft(s.companyName, 51) + blanks(w.headerGap) + QStringLiteral("PAYSLIP FOR : ")
         + slipLeft(slipDate(s.slipStart), 11) + QStringLiteral("  TO ") + slipLeft(slipDate(s.slipEnd), 11) + u' '
         + bar;
}

QString headerLine2(const TextSlipState& s, const SlipFrame& f)
{
    const PitchWidths w = s.widths();
    const QString bar(f.bar);
    if (s.choices.oldFormat || s.flags.daysWorkedSlip)
        return bar + QStringLiteral(" NAME: ") + slipLeft(s.emp.name, 50) + blanks(w.headerW1 - 10)
             + QStringLiteral(" EMP #: ") + slipLeft(s.emp.empCode, 23) + u' ' + bar;
    return bar + QStringLiteral(" NAME: ") + slipLeft(s.emp.name, 44) + blanks(w.headerGap) + QStringLiteral(" EMP #: ")
         + slipLeft(s.emp.empCode, 13) + QStringLiteral("PAY DATE  ") + slipLeft(slipDate(s.choices.payDate), 11)
         + u' ' + bar;
}

// The text between "| " and " |" of header line 3.
QString headerLine3Body(const TextSlipState& s)
{
    const TextSlipChoices& c = s.choices;
    const int w3 = s.widths().headerW3;
    const QString dept = s.describe(QStringLiteral("DEP"), s.emp.departmentCode);
    const QString cat = s.describe(QStringLiteral("CAT"), s.emp.categoryCode);
    const QString occ = s.describe(QStringLiteral("OCU"), s.emp.occupationCode);
    const QString company = s.describe(QStringLiteral("COM"), s.emp.companyCode);
    const QString deptCell = slipLeft(QStringLiteral("DEPT#: ") + dept, 44);

    // Taken from the most specific rule down.
    if (s.flags.overtimePeriodHeader)
        return deptCell + blanks(w3 - 11) + QStringLiteral("OVERTIME PERIOD: ") + slipLeft(slipDate(s.otStart), 11)
             + QStringLiteral(" TO ") + slipLeft(slipDate(s.otEnd), 11);
    if (s.flags.gradeInHeader)
        return deptCell + blanks(w3) + QStringLiteral("GRADE : ")
             + slipLeft(s.describe(QStringLiteral("JOB"), s.emp.jobGradeCode), 23);
    switch (c.sortChoice) {
    case 4:
        return deptCell + blanks(18) + slipLeft(QStringLiteral("SUP#: ") + s.emp.supervisorCode, 30);
    case 6:
        return deptCell + blanks(w3 - 11) + QStringLiteral(" CATE#: ")
             + slipLeft(c.printCategoryCode ? s.emp.categoryCode : cat, 34);
    case 7:
        return deptCell + blanks(w3 - 11) + QStringLiteral(" COMP#: ") + slipLeft(company, 34);
    case 8:
        return deptCell + blanks(w3 - 11) + QStringLiteral(" SECT#: ")
             + slipLeft(s.describe(QStringLiteral("SEC"), s.emp.sectionCode), 19) + QStringLiteral(" BRH#: ")
             + slipLeft(s.emp.branchCode, 8);
    case 10:
        return deptCell + blanks(w3 - 11) + QStringLiteral(" DIVI#: ")
             + slipLeft(s.describe(QStringLiteral("DIV"), s.emp.divisionCode), 34);
    case 11:
        return (c.printOccupation ? slipLeft(QStringLiteral("OCCP#: ") + occ, 44) : deptCell) + blanks(w3 - 11)
             + QStringLiteral(" SECT#: ") + slipLeft(s.describe(QStringLiteral("SEC"), s.emp.sectionCode), 34);
    default:
        break;
    }
    if (c.printCategoryCode && c.printOccupation)
        return slipLeft(QStringLiteral("OCCP#: ") + occ, 44) + blanks(w3 - 11) + QStringLiteral(" CATE#: ")
             + slipLeft(s.emp.categoryCode, 34);
    if (c.thirdLine == QLatin1String("5"))
        return slipLeft(QStringLiteral("COM #: ") + company, 44) + blanks(w3 - 10)
             + slipLeft(QStringLiteral("OCU #: ") + occ, 41);
    if (c.thirdLine == QLatin1String("6"))
        return slipLeft(QStringLiteral("COM #: ") + company, 44) + blanks(w3 - 10)
             + slipLeft(QStringLiteral("DEPT#: ") + dept, 41);
    if (c.thirdLine == QLatin1String("1"))
        return slipLeft(QStringLiteral("COM #: ") + company, 44) + blanks(w3) + blanks(31);
    if (c.thirdLine == QLatin1String("7")) {
        const bool nric = s.emp.newIc.startsWith(u'S') || s.emp.newIc.startsWith(u'T');
        return slipLeft((nric ? QStringLiteral("NRIC#: ") : QStringLiteral("FIN #: ")) + PayslipTaxIdentifier(s), 44)
             + blanks(w3) + blanks(31);
    }
    if (c.thirdLine == QLatin1String("3"))
        return blanks(44) + blanks(w3) + blanks(31);
    if (s.flags.pensionSchemeLabels)
        return (c.printCategoryCode ? deptCell : blanks(44)) + blanks(w3) + blanks(8) + blanks(23);
    // Sorts 0, 1, 2, 3, 5 and 9.
    if (c.sortChoice == 3) {
        const QString ctr = slipLeft(QStringLiteral("CTR#: ") + s.describe(QStringLiteral("CST"), s.emp.costCentreCode), 44);
        return c.printCategoryCode ? ctr + blanks(w3) + QStringLiteral(" CATE#: ") + slipLeft(s.emp.categoryCode, 23)
                                   : ctr + blanks(w3) + blanks(8) + blanks(23);
    }
    if (c.printCategoryCode)
        return deptCell + blanks(w3) + QStringLiteral(" CATE#: ") + slipLeft(cat, 23);
    if (c.sortChoice == 5)
        return blanks(34) + blanks(w3) + QStringLiteral("CATE#: ") + slipLeft(cat, 34);
    if (c.printOccupation)
        return deptCell + blanks(w3 - 11) + QStringLiteral(" OCCP#: ") + slipLeft(occ, 34);
    return deptCell + blanks(w3 - 11) + blanks(42);
}

QString headerLine3(const TextSlipState& s, const SlipFrame& f)
{
    const QString body = headerLine3Body(s);
    if (s.flags.overtimePeriodHeader)
        return QString(f.bar) + u' ' + body + QString(f.bar);
    return QString(f.bar) + u' ' + body + u' ' + QString(f.bar);
}

QString boxedBlank(const TextSlipState& s, const SlipFrame& f)
{
    return QString(f.bar) + blanks(s.widths().frame) + QString(f.bar);
}

QString titleText(const TextSlipState& s, QChar bar, bool pendra, bool memo)
{
    const PitchWidths w = s.widths();
    const SlipTextLabels& l = s.labels;
    if (pendra) {
        const QString mid = memo ? blanks(w.detailW3 - 11) + blanks(10) : blanks(w.detailW3 - 10) + blanks(11);
        return QString(bar) + slipLeft(l.earnings, 33) + u' ' + blanks(15) + u' ' + l.deductions + mid
             + QStringLiteral("  ") + u' ' + QString(bar);
    }
    const QString left = slipLeft(slipLeft(l.description, 12) + slipRight(l.hour, 6) + slipRight(l.day, 6)
                                      + slipRight(l.rate, 8),
                                  w.detailW1);
    return QString(bar) + left + u' ' + slipRight(l.earnings, w.detailW2) + u' ' + u' ' + blanks(w.detailW3) + u' '
         + QStringLiteral("  ") + l.deductions + u' ' + QString(bar);
}

} // namespace

QString TextSlipState::payCurrency() const
{
    return emp.localCurrCode == QLatin1String("T") ? QStringLiteral("SGD") : emp.fcurrCode;
}

QString TextSlipState::describe(const QString& kind, const QString& code) const
{
    return codes ? codes->describe(kind, code) : code;
}

void SetSlipPeriodDates(TextSlipState& s, const std::optional<SlipPayGroupPeriod>& row)
{
    QDate start = s.periodStart, end = s.periodEnd;
    const SlipPayPeriod p = s.choices.payPeriod;
    const bool week = p >= SlipPayPeriod::Week1 && p <= SlipPayPeriod::Week5;
    if (row) {
        if (p == SlipPayPeriod::MidMonth || week) {
            start = row->start;
            end = row->mid;
        } else {
            start = row->start;
            end = row->end;
            if (!s.showFull && p == SlipPayPeriod::EndMonth && s.emp.isSemiMonthly == QLatin1String("T"))
                start = row->mid.addDays(1);
        }
    }
    if (s.emp.hiredDate.isValid() && s.emp.hiredDate >= start && s.emp.hiredDate <= end)
        start = s.emp.hiredDate;
    if (s.emp.terminationDate.isValid() && s.emp.terminationDate >= start && s.emp.terminationDate <= end)
        end = s.emp.terminationDate;
    s.slipStart = start;
    s.slipEnd = end;
}

QString PayslipPeriodLabel(const TextSlipState& s, int width)
{
    QString prefix;
    const SlipPayPeriod p = s.choices.payPeriod;
    if (p >= SlipPayPeriod::Week1 && p <= SlipPayPeriod::Week5)
        prefix = QStringLiteral("WK%1-").arg(int(p) - int(SlipPayPeriod::Week1) + 1);
    else if (p == SlipPayPeriod::MidMonth)
        prefix = QStringLiteral("MID-");
    else if (s.sessionCycle == QLatin1String("E"))
        prefix = QStringLiteral("END-");
    else if (s.sessionCycle == QLatin1String("M"))
        prefix = QStringLiteral("MID-");
    const int month = s.period.mid(4, 2).toInt();
    const QString name = month >= 1 && month <= 12 ? QString::fromLatin1(kSlipMonthAbbrev[month - 1]) : QString();
    return slipLeft(prefix + name + u' ' + s.period.left(4), width);
}

QString PayslipGroupCode(const TextSlipState& s, int width)
{
    switch (s.choices.sortChoice) {
    case 10:
        return slipLeft(s.emp.departmentCode, width);
    case 3:
        return slipLeft(s.emp.costCentreCode, width);
    case 4:
        return slipLeft(s.emp.supervisorCode, width);
    default:
        return slipLeft(width == 25 ? s.describe(QStringLiteral("DEP"), s.emp.departmentCode) : s.emp.departmentCode,
                        width);
    }
}

QString PayslipTaxIdentifier(const TextSlipState& s)
{
    const QString& ic = s.emp.newIc;
    if (ic.startsWith(u'S') || ic.startsWith(u'T'))
        return slipLeft(common::MaskExceptLast4(ic, true), 16);
    return slipLeft(s.emp.incomeTaxNo, 16);
}

QString PayslipAddressLine(const TextSlipState& s, const QString& field, int width)
{
    QString text;
    if (field == QLatin1String("ADDR1"))
        text = s.emp.addr1;
    else if (field == QLatin1String("ADDR2"))
        text = s.emp.addr2;
    else if (field == QLatin1String("POSTAL")) {
        if (!s.emp.addr3.isEmpty())
            text = s.emp.addr3 + QStringLiteral(" ( ") + s.emp.postalCode + u')';
        else if (!s.emp.postalCode.isEmpty())
            text = QStringLiteral("( ") + s.emp.postalCode + u')';
    }
    return slipLeft(text, width);
}

SlipLines SlipTitleLine(const TextSlipState& s, bool standardHeader)
{
    const bool pendra = standardHeader && s.flags.earningsWithReimbursement;
    SlipLines out;
    out.add(titleText(s, s.frame().bar, pendra, false), titleText(s, u'|', pendra, true));
    return out;
}

SlipLines WriteStandardHeader(TextSlipState& s)
{
    SlipLines out;
    const Variants& cu = s.flags;
    int leading = 0;
    if (cu.ruledSummaryBox)
        leading = 1;
    else if (cu.nineteenLineNoGraphicalGap || cu.nineteenLineThreeMargin || cu.lqPrinterForm)
        leading = 3;
    else if (cu.fiveLineTopMargin)
        leading = 5;
    for (int i = 0; i < leading; ++i)
        out.file << blanks(96);
    if (cu.fullRecurringBeforeNoPay) {
        s.labels.hour.clear();
        s.labels.day.clear();
        s.labels.rate.clear();
    }
    const bool extraBlank = cu.lqPrinterForm || cu.nineteenLineNoGraphicalGap || cu.nineteenLineThreeMargin;
    const bool melquard = cu.twentyOneLineDetail;
    auto build = [&](const SlipFrame& f, bool memo) {
        QStringList lines;
        lines << headerRule(s, f, f.corner) << headerLine1(s, f) << headerLine2(s, f) << headerLine3(s, f);
        if (melquard)
            lines << boxedBlank(s, f) << boxedBlank(s, f);
        if (extraBlank && !memo)
            lines << boxedBlank(s, f);
        lines << QString(f.bar) + QString(s.widths().frame, f.rule) + QString(f.bar);
        return lines;
    };
    out.file << build(s.frame(), false);
    out.memo << build(SlipFrame::drawn(), true);
    out.append(SlipTitleLine(s, true));
    return out;
}

SlipLines WriteAddressHeader(TextSlipState& s)
{
    const PitchWidths w = s.widths();
    auto build = [&](const SlipFrame& f) {
        const QString bar(f.bar);
        const QString cat = s.choices.printCategoryCode ? s.emp.categoryCode
                                                        : s.describe(QStringLiteral("CAT"), s.emp.categoryCode);
        QStringList l;
        l << headerRule(s, f, f.corner)
          << bar + u' ' + slipLeft(s.companyName, w.headerW1 + 46) + blanks(18) + PayslipPeriodLabel(s, 13) + u' ' + bar
          << bar + QStringLiteral(" NAME: ") + slipLeft(s.emp.name, 40) + blanks(w.headerW1) + QStringLiteral(" EMP #: ")
                 + slipLeft(s.emp.empCode, 23) + u' ' + bar
          << bar + QStringLiteral(" ADDR: ") + PayslipAddressLine(s, QStringLiteral("ADDR1"), 40) + blanks(w.headerW1)
                 + QStringLiteral(" CAT #: ") + slipLeft(cat, 23) + u' ' + bar
          << bar + QStringLiteral("       ") + PayslipAddressLine(s, QStringLiteral("ADDR2"), 40) + blanks(w.headerW1)
                 + QStringLiteral(" DEPT#: ") + slipLeft(s.describe(QStringLiteral("DEP"), s.emp.departmentCode), 23)
                 + u' ' + bar
          << bar + QStringLiteral("       ") + PayslipAddressLine(s, QStringLiteral("POSTAL"), 40) + blanks(w.headerW1)
                 + blanks(31) + u' ' + bar
          << bar + QString(w.frame, f.rule) + bar;
        return l;
    };
    SlipLines out;
    out.file = build(s.frame());
    const QStringList drawn = build(SlipFrame::drawn());
    out.memo << drawn[0] << drawn.mid(2, 4) << drawn[6];
    out.append(SlipTitleLine(s, false));
    return out;
}

SlipLines WritePlombHeader(TextSlipState& s)
{
    const PitchWidths w = s.widths();
    auto build = [&](const SlipFrame& f) {
        const QString bar(f.bar);
        QStringList l;
        l << headerRule(s, f, f.corner) << bar + blanks(w.frame) + bar
          << bar + u' ' + slipLeft(s.companyName, w.headerW1 + 46) + blanks(18) + PayslipPeriodLabel(s, 13) + u' ' + bar
          << bar + QStringLiteral(" Branch: ") + slipLeft(s.describe(QStringLiteral("BRH"), s.emp.branchCode), 34)
                 + blanks(1) + PayslipAddressLine(s, QStringLiteral("ADDR1"), 50) + bar
          << bar + QStringLiteral(" NAME  : ") + slipLeft(s.emp.name, 30) + blanks(5)
                 + PayslipAddressLine(s, QStringLiteral("ADDR2"), 50) + bar
          << bar + QStringLiteral(" Emp No: ") + slipLeft(s.emp.empCode, 30) + blanks(5)
                 + PayslipAddressLine(s, QStringLiteral("POSTAL"), 50) + bar
          << bar + blanks(9) + blanks(85) + bar << bar + blanks(w.frame) + bar << bar + blanks(w.frame) + bar
          << bar + QString(w.frame, f.rule) + bar;
        return l;
    };
    SlipLines out;
    out.file = build(s.frame());
    const QStringList drawn = build(SlipFrame::drawn());
    out.memo << drawn[0] << drawn.mid(3, 4) << drawn[9];
    out.append(SlipTitleLine(s, false));
    return out;
}

} // namespace velto::payslip
