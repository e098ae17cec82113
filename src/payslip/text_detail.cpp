#include "payslip/text_detail.h"

namespace velto::payslip {

namespace {

QString detailOptAmount(const std::optional<Money>& m)
{
    return m ? slipAmount(*m) : QString();
}

bool detailHasRate(const QString& rate)
{
    return !rate.trimmed().isEmpty();
}

// A stored rate text as "0.00"; a text that is no number stays as it is.
QString detailRateAmount(const QString& rate)
{
    const std::optional<Money> m = Money::parse(rate);
    return m ? slipAmount(*m) : rate.trimmed();
}

bool detailStartsWithAny(const QString& text, const char* letters)
{
    for (const char* p = letters; *p; ++p)
        if (text.startsWith(QLatin1Char(*p)))
            return true;
    return false;
}

bool detailIsIn(const QString& text, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (text == QLatin1String(v))
            return true;
    return false;
}

int detailPageSize(const TextSlipState& s)
{
    if (s.flags.companyUenLine && s.detailCapacity == 12)
        return 11;
    return s.detailCapacity;
}

bool detailAreaFull(const TextSlipState& s, int lineCount)
{
    if (s.flags.companyUenLine && s.detailCapacity == 12)
        return lineCount > 10;
    return lineCount >= s.detailCapacity;
}

QString detailSeparator(const TextSlipState& s)
{
    return s.choices.removeLines ? QStringLiteral(" ") : QStringLiteral("|");
}

QString detailLine(TextSlipState& s, const SlipDetailRow& r, QChar bar, bool counting)
{
    const PitchWidths w = s.widths();
    const QString sep = detailSeparator(s);
    const QString flag = r.type2 == QLatin1String("X") ? QStringLiteral("N") : r.type2;
    return QString(bar) + DetailDescriptionCell(s, r, w.detailW1, 1) + sep + DetailAmountCell(s, r, w.detailW2, 1, counting)
         + u' ' + sep + DetailDescriptionCell(s, r, w.detailW3, 2) + sep + DetailAmountCell(s, r, 11, 2, counting) + u' '
         + slipLeft(flag, 1) + QString(bar);
}

} // namespace

QString DetailDescriptionCell(const TextSlipState& s, const SlipDetailRow& r, int width, int side)
{
    if (side == 2) {
        QString t = r.desc2;
        if (detailHasRate(r.rate2))
            t += QStringLiteral(" @") + detailRateAmount(r.rate2);
        return slipLeft(t, width);
    }
    const TextSlipChoices& c = s.choices;
    const Variants& cu = s.flags;
    const QString& line = r.prtLine;
    const QString payType = s.emp.payType;
    const bool a0102 = line == QLatin1String("A01") || line == QLatin1String("A02");
    QString t;
    if (payType.startsWith(u'H') && (line == QLatin1String("A05") || line == QLatin1String("B02"))) {
        t = r.desc1 + blanks(6) + slipRight(detailOptAmount(r.hours), 6);
    } else if (c.mvcOption == QLatin1String("MVC%") && a0102) {
        t = r.desc1.leftJustified(14, u' ') + blanks(13);
    } else if (c.mvcOption == QLatin1String("MVC") && line == QLatin1String("A01")) {
        t = r.desc1.leftJustified(14, u' ') + QStringLiteral(" (") + detailOptAmount(r.amt1).rightJustified(10, u' ')
          + u')';
    } else if (a0102 && cu.daysWorkedSlip) {
        t = r.desc1.leftJustified(21, u' ') + blanks(10);
    } else if (a0102) {
        t = r.desc1.leftJustified(21, u' ') + detailOptAmount(r.amt1).rightJustified(10, u' ');
    } else if (r.desc1 != QLatin1String("BASIC")) {
        t = r.desc1;
    } else {
        const QString label = s.labels.basic;
        const QString days = slipRight(detailOptAmount(r.days), 6);
        const QString salary = slipAmount(s.emp.newSalary);
        if (payType.startsWith(u'S') && cu.overtimePeriodHeader) {
            if (c.printBasic) {
                const Money payDays = s.mid ? s.mid->payDay : Money();
                t = slipRight(label, 12) + blanks(6) + slipRight(slipAmount(payDays + r.days.value_or(Money())), 6)
                  + u' ' + slipRight(salary, 8) + u' ';
            } else {
                t = slipRight(label, 12) + blanks(8) + days;
            }
        } else if (payType.startsWith(u'S') && (cu.workingDaysWithSalary || c.printWorkingDays)) {
            t = c.printBasic ? slipRight(label, 12) + u' ' + days + QStringLiteral(" ( ") + salary + QStringLiteral(" )")
                             : slipRight(label, 12) + blanks(8) + days;
        } else if (payType.startsWith(u'D')) {
            t = c.printWorkingDays ? slipLeft(label, 12) + blanks(6) + days + QStringLiteral(" X")
                                         + slipRight(slipAmount(r.dailyRate), 6)
                                   : label;
        } else if (payType.startsWith(u'H') && !cu.hourlyStaffByRate) {
            t = c.printWorkingDays ? slipRight(label, 12) + slipRight(detailOptAmount(r.hours), 6) + blanks(6)
                                         + QStringLiteral(" X") + slipRight(slipAmount(r.hourlyRate), 6)
                                   : label;
        } else if (payType.startsWith(u'H')) {
            t = label + u' ' + u'$' + salary + QStringLiteral(" per Hour");
        } else if (c.printBasic && (c.payPeriod == SlipPayPeriod::MidMonth || c.payPeriod == SlipPayPeriod::EndMonth
                                    || c.payPeriod == SlipPayPeriod::MidAndEndMonth)) {
            t = label + QStringLiteral(" ( ") + salary + QStringLiteral(" )");
        } else {
            t = label;
        }
    }
    const bool notA00 = line != QLatin1String("A00");
    if (notA00) {
        if (r.days && !r.hours)
            t = slipLeft(t, 12) + blanks(6) + slipRight(slipAmount(*r.days), 6);
        else if (!r.days && r.hours)
            t = slipLeft(t, 12) + slipRight(slipAmount(*r.hours), 6) + blanks(6);
    }
    if (r.isOt != QLatin1String("T")) {
        if (detailHasRate(r.rate1) && (c.printNplRate || !detailStartsWithAny(line, "BCHD")))
            t += QStringLiteral(" @") + slipRight(r.rate1, 7);
    } else if (c.printOtRates) {
        t += QStringLiteral(" @") + slipRight(detailRateAmount(r.rate1), 7);
    }
    if (notA00 && (r.hours || r.days || detailHasRate(r.rate1)))
        t = slipLeft(t, 35) + slipRight(detailOptAmount(r.amt1), 11) + u' ' + r.type1;
    return slipLeft(t, width);
}

QString DetailAmountCell(TextSlipState& s, const SlipDetailRow& r, int width, int side, bool counting)
{
    const QString& line = r.prtLine;
    if (side == 2) {
        if (!r.amt2)
            return slipRight(QString(), width);
        if (counting && r.type2 != QLatin1String("X"))
            s.totals.deductions += *r.amt2;
        QString t = slipAmount(*r.amt2);
        if (t == QLatin1String("0.00") && r.desc2.isEmpty())
            t.clear();
        return slipRight(t, width);
    }
    QString t;
    if (s.emp.payType.startsWith(u'H') && line == QLatin1String("A00") && s.flags.hourlyStaffByRate)
        t = u' ' + r.type1;
    else
        t = detailOptAmount(r.amt1) + u' ' + r.type1;
    if (line == QLatin1String("A01") || line == QLatin1String("A02"))
        return slipRight(QString(), width);
    if (counting && !detailIsIn(line, {"J99", "E00", "A01", "A02"})) {
        const SlipTextLabels& l = s.labels;
        // The subtotal lines are known by their captions; the stored line
        // may keep the caption's padding.
        const QString desc = r.desc1.trimmed();
        const auto isTotal = [&desc](const QString& caption) {
            return !desc.isEmpty() && desc == caption.trimmed();
        };
        const bool counts = detailIsIn(line, {"A00", "A05", "A06"}) || detailStartsWithAny(line, "JBCD")
                         || (line.startsWith(u'F') && s.flags.bankOnlySlip)
                         || isTotal(l.nplTotal) || isTotal(l.otTotal) || isTotal(l.shiftTotal)
                         || isTotal(l.restDayTotal);
        if (counts) {
            s.totals.earnings += r.amt1.value_or(Money());
            if (line == QLatin1String("A05") || line == QLatin1String("A06"))
                s.totals.hours += r.hours.value_or(Money());
        }
    }
    if (detailStartsWithAny(line, "BCD"))
        t = blanks(7) + r.type1;
    else if (detailStartsWithAny(line, "FJHG") || line == QLatin1String("A00"))
        ;
    else if (r.hours || r.days || detailHasRate(r.rate1))
        t.clear();
    if (t == QLatin1String("0.00") || t == QLatin1String("0.00 "))
        t.clear();
    return slipRight(t, width);
}

SlipLines WriteDetailLine(TextSlipState& s, const SlipDetailRow& r)
{
    SlipLines out;
    const QString fileLine = detailLine(s, r, s.frame().bar, true);
    const QString memoLine = detailLine(s, r, u'|', false);
    out.add(fileLine, memoLine);
    return out;
}

SlipLines FillDetailArea(const TextSlipState& s, int lineCount)
{
    const PitchWidths w = s.widths();
    const QString sep = detailSeparator(s);
    auto blankLine = [&](QChar bar) {
        return QString(bar) + blanks(w.detailW1) + sep + blanks(w.detailW2) + u' ' + sep + blanks(w.detailW3) + sep
             + blanks(13) + QString(bar);
    };
    SlipLines out;
    for (int i = lineCount; i < detailPageSize(s); ++i)
        out.add(blankLine(s.frame().bar), blankLine(u'|'));
    return out;
}

SlipLines WriteDetailLines(TextSlipState& s, const QList<SlipDetailRow>& rows,
                           const std::function<SlipLines()>& continuePage)
{
    SlipLines out;
    int count = 0;
    for (const SlipDetailRow& r : rows) {
        if (detailAreaFull(s, count)) {
            count = 0;
            out.append(continuePage());
        }
        out.append(WriteDetailLine(s, r));
        ++count;
    }
    out.append(FillDetailArea(s, count));
    return out;
}

} // namespace velto::payslip
