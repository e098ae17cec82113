#include "payslip/payslip_line_writer.h"

#include "common/values/format.h"

#include <algorithm>

namespace velto::payslip {

namespace {

// "%6.2f": six characters, leading blanks, two decimals.
QString slipRate6(Money v)
{
    return common::formatText(QStringLiteral("%6.2f"), {v});
}

// A count written "%6.2f" into a numeric column keeps two decimals.
Money slipCount2(Money v)
{
    return v.rounded(2);
}

Money slipPlus(const std::optional<Money>& a, Money b)
{
    return a.value_or(Money()) + b;
}

// The no-pay and absence item names whose lines are ordinary wages.
bool slipOrdinaryNoPayName(const QString& desc)
{
    static const QStringList names{QStringLiteral("NPL Day-C"), QStringLiteral("NPL Day-N"), QStringLiteral("NPL Day-C#"),
                                   QStringLiteral("NPL Day-N#"), QStringLiteral("NPL Hr-C"), QStringLiteral("Absent-C"),
                                   QStringLiteral("Absent-N"), QStringLiteral("Absent-C#"), QStringLiteral("Absent-N#")};
    return names.contains(desc);
}

const QStringList& slipFundCodes()
{
    static const QStringList codes{QStringLiteral("CDAC"), QStringLiteral("MOSQ"), QStringLiteral("SINDA"),
                                   QStringLiteral("COMC"), QStringLiteral("EUCF")};
    return codes;
}

} // namespace

PayslipLineWriter::PayslipLineWriter(const PayslipContext& ctx, const Variants& variants,
                                     const PayslipRunOptions& options, const PayslipLineSetup& setup,
                                     PayslipLineSource& source)
    : ctx_(ctx), v_(variants), opt_(options), setup_(setup), source_(source)
{
}

// ---------------------------------------------------------------- lines

QString PayslipLineWriter::nextLineNumber()
{
    ++lineNumber_;
    return lineNumber_ < 10 ? QStringLiteral("0%1").arg(lineNumber_) : QString::number(lineNumber_);
}

PayslipLine* PayslipLineWriter::findByCode(const QString& code)
{
    PayslipLine* found = nullptr;
    for (PayslipLine& l : lines_)
        if (l.prtLine == code && (!found || l.seq < found->seq))
            found = &l;
    return found;
}

PayslipLine& PayslipLineWriter::addLine(const QString& code)
{
    PayslipLine l;
    l.period = rec_->period;
    l.cycle = rec_->cycle;
    l.empNo = rec_->empCode;
    l.prtLine = code;
    l.seq = ++seq_;
    lines_.append(l);
    return lines_.last();
}

PayslipLine& PayslipLineWriter::findOrAdd(const QString& code, bool* added)
{
    if (PayslipLine* l = findByCode(code)) {
        if (added)
            *added = false;
        return *l;
    }
    if (added)
        *added = true;
    return addLine(code);
}

QList<PayslipLine*> PayslipLineWriter::inCodeOrder()
{
    QList<PayslipLine*> order;
    for (PayslipLine& l : lines_)
        order.append(&l);
    std::stable_sort(order.begin(), order.end(), [](const PayslipLine* a, const PayslipLine* b) {
        return a->prtLine != b->prtLine ? a->prtLine < b->prtLine : a->seq < b->seq;
    });
    return order;
}

PayItem PayslipLineWriter::payItem(const QString& code) const
{
    PayItem item;
    item.code = code;
    const auto it = setup_.items.constFind(code);
    if (it == setup_.items.constEnd()) {
        item.desc = QStringLiteral("N/A");
        return item;
    }
    item.desc = it->desc;
    item.marker = it->isFund;
    item.groupCode = it->groupCode;
    item.nonPayroll = it->isAbsent == QLatin1String("X");
    if (!item.groupCode.isEmpty()) {
        const auto g = setup_.items.constFind(item.groupCode);
        if (g != setup_.items.constEnd()) {
            item.desc = g->desc;
            item.marker = g->isFund;
            item.nonPayroll = g->isAbsent == QLatin1String("X");
        }
    }
    return item;
}

// ---------------------------------------------------------------- records

void PayslipLineWriter::writeRecord(const PayRecordRow& rec, const PayRecordDetails& details)
{
    rec_ = &rec;
    det_ = &details;
    currentEmp_ = rec.empCode;
    nplSum_ = Money();
    restSum_ = Money();
    recordProrations_.clear();
    const Variants& c = v_;
    const bool lateness = c.showsLateness;
    const bool showNpl = c.fullRecurringBeforeNoPay;
    const bool otShift = c.overtimeWithShiftLines;
    const bool dorvek = ctx_.dorvekPayslip;

    if (c.salaryWithBenefits)
        source_.setYearlyEarnings(rec.empCode, rec.basic + rec.otAmt);
    writeBasicLine();
    if (c.daysWorkedSlip) {
        writeOffshoreLines();
    } else if (!(c.skipsMvcForSchemeT && rec.vizScheme == QLatin1String("T"))) {
        if (rec.nvc != Money() && setup_.mvcOption != QLatin1String("4"))
            writeMvcLines();
    }
    if (!lateness && !showNpl && !dorvek) {
        writeNplDayLines(NplMode::D1);
        writeNplHourLines(NplMode::D1);
        writeAbsenceLines(NplMode::D1);
        if (nplSum_ != Money())
            writeNplTotalLine();
    }
    if (!otShift) {
        writeOvertimeLines(QLatin1Char('F'));
        writeShiftLines(QLatin1Char('G'));
        writeRestDayLines(QLatin1Char('H'));
        if (!dorvek && restSum_ != Money())
            writeRestDayTotalLine();
    } else {
        const Money ot = writeOvertimeLines(QLatin1Char('F'));
        const Money rest = writeRestDayLines(QLatin1Char('G'));
        if (ot + rest != Money())
            writeTotalLine(QStringLiteral("G99"), setup_.labels.otTotal, ot + rest);
        writeShiftLines(QLatin1Char('H'));
    }
    writeEarningsLines();
    firstOfEmployee_ = rec.empCode != previousEmp_;
    if (showNpl) {
        writeDeductionLines();
        if (rec.totalNpl != Money()) {
            writeNplDayLines(NplMode::D3);
            writeNplHourLines(NplMode::D3);
            writeAbsenceLines(NplMode::D3);
            writeRightColumnLine(QStringLiteral("O"), QStringLiteral("TOTAL NPL"), rec.totalNpl, Money());
        }
        // Only this record's proration rows: an employee's second record
        // must not show the first record's shortfalls again.
        for (const Proration& p : recordProrations_)
            writeRightColumnLine(p.tag, p.desc, -p.shortfall, Money());
    } else if (dorvek || lateness) {
        writeNplDayLines(NplMode::D2);
        writeNplHourLines(NplMode::D2);
        writeAbsenceLines(NplMode::D2);
        writeDeductionLines();
    } else {
        writeDeductionLines();
    }
    previousEmp_ = rec.empCode;
}

QList<PayslipLine> PayslipLineWriter::takeLines()
{
    postPass();
    QList<PayslipLine> out;
    out.swap(lines_);
    std::sort(out.begin(), out.end(), [](const PayslipLine& a, const PayslipLine& b) { return a.seq < b.seq; });
    return out;
}

void PayslipLineWriter::postPass()
{
    if (opt_.alwaysPrintBasic)
        return;
    for (PayslipLine& l : lines_) {
        if (l.prtLine != QLatin1String("A00") || l.amt1.value_or(Money()) != Money())
            continue;
        l.prtLine = QStringLiteral("K99");
        l.desc1.clear();
        l.type1.clear();
        l.rate1.clear();
        l.amt1.reset();
        l.days.reset();
        l.hours.reset();
    }
}

// ---------------------------------------------------------------- basic, MVC, offshore

void PayslipLineWriter::writeBasicLine()
{
    const PayRecordRow& r = *rec_;
    bool added = false;
    PayslipLine& l = findOrAdd(QStringLiteral("A00"), &added);
    if (added) {
        l.desc1 = QStringLiteral("BASIC");
        l.type1 = QStringLiteral("O");
        const auto ytd = setup_.ytdTotalCpf.constFind(r.empCode);
        if (ytd != setup_.ytdTotalCpf.constEnd() && (*ytd != Money() || r.cpfEmpee != Money())) {
            l.desc2 = QStringLiteral("EMPLOYEE CPF");
            l.type2.clear();
        }
    }
    l.amt1 = slipPlus(l.amt1, r.basic);
    l.amt2 = slipPlus(l.amt2, r.cpfEmpee);
    if (r.hourly())
        l.hours = slipPlus(l.hours, r.payDay);
    else
        l.days = slipPlus(l.days, r.payDay);
    if (!setup_.printWorkingDays) {
        l.hours.reset();
        l.days.reset();
    }
    if (r.daily())
        l.rate1 = common::floatToStr(r.dailyRate);
    else if (r.hourly())
        l.rate1 = common::floatToStr(r.hourlyRate);
    if (r.hourly() && v_.hourlyStaffByRate) {
        l.type1.clear();
        l.amt1 = Money();
        writeHourlyTotalLines();
    }
}

void PayslipLineWriter::writeHourlyTotalLines()
{
    const PayRecordRow& r = *rec_;
    bool added = false;
    PayslipLine& base = findOrAdd(QStringLiteral("A05"), &added);
    if (added) {
        base.desc1 = QStringLiteral("BASE TOTAL ");
        base.type1 = QStringLiteral("O");
    }
    base.amt1 = slipPlus(base.amt1, r.basic);
    base.hours = slipPlus(base.hours, r.payDay);
    // The overtime flag of the last overtime type of the record.
    QString fund;
    for (const PayDetailRow& ot : det_->overtime)
        fund = setup_.overtime.value(ot.number).isFund;
    PayslipLine& ot = findOrAdd(QStringLiteral("A06"), &added);
    if (added) {
        ot.desc1 = QStringLiteral("OT TOTAL");
        ot.type1 = fund;
    }
    ot.amt1 = slipPlus(ot.amt1, r.otAmt);
    ot.hours = slipPlus(ot.hours, sumOvertimeHours());
}

Money PayslipLineWriter::sumOvertimeHours() const
{
    Money sum;
    for (const PayDetailRow& ot : det_->overtime)
        sum += ot.hours;
    return sum;
}

Money PayslipLineWriter::sumRunPayField(Money PayRecordRow::*field)
{
    if (opt_.checkingMode)
        return Money();
    QStringList cycles;
    switch (opt_.runKind) {
    case PayslipRunKind::MidMonth: cycles = {QStringLiteral("M")}; break;
    case PayslipRunKind::EndMonth: cycles = {QStringLiteral("E")}; break;
    case PayslipRunKind::MidAndEndMonth: cycles = {QStringLiteral("E"), QStringLiteral("M")}; break;
    default: return Money();
    }
    Money sum;
    for (const PayRecordRow& r : source_.payRecords(rec_->empCode))
        if (cycles.contains(r.cycle))
            sum += r.*field;
    return sum;
}

void PayslipLineWriter::writeMvcLines()
{
    const QString cyc = rec_->cycle;
    if (cyc == QLatin1String("S") || cyc == QLatin1String("B") || cyc == QLatin1String("C") || cyc == QLatin1String("D"))
        return;
    if (cyc == QLatin1String("M") && opt_.midAndEnd())
        return;
    const QString option = setup_.mvcOption;
    bool added = false;
    PayslipLine& a01 = findOrAdd(QStringLiteral("A01"), &added);
    if (added) {
        a01.type1.clear();
        if (option == QLatin1String("1")) {
            a01.desc1 = QStringLiteral("INCLUDING MVC");
        } else if (option == QLatin1String("2")) {
            a01.desc1 = QStringLiteral("  - MVC   ") + QString(8, QLatin1Char(' '));
        } else if (option == QLatin1String("3")) {
            a01.desc1 = QStringLiteral("  - MVC  ( ")
                        + common::formatMoney(QStringLiteral("0.00"), rec_->nvcMax).rightJustified(5, QLatin1Char(' '))
                        + QStringLiteral("% )");
        } else if (option == QLatin1String("5")) {
            a01.desc1 = QStringLiteral("INCLUSIVE OF ") + common::formatMoney(QStringLiteral("0.00"), rec_->nvcMax)
                        + QStringLiteral("%")
                        + (v_.pensionSchemeLabels ? QStringLiteral(" MVP") : QStringLiteral(" MVC"));
        }
        a01.desc1 = a01.desc1.left(30);
    }
    if (option != QLatin1String("5") && a01.amt1.value_or(Money()) == Money())
        a01.amt1 = sumRunPayField(&PayRecordRow::nvc);
    if (option == QLatin1String("5")) {
        if (!findByCode(QStringLiteral("A02"))) {
            PayslipLine& a02 = addLine(QStringLiteral("A02"));
            a02.desc1.clear();
            a02.type1.clear();
        }
    } else if (option == QLatin1String("2") || option == QLatin1String("3")) {
        PayslipLine& a02 = findOrAdd(QStringLiteral("A02"), &added);
        if (added) {
            a02.desc1 = QStringLiteral("  - Base Wage").leftJustified(25, QLatin1Char(' '));
            a02.type1.clear();
        }
        if (a02.amt1.value_or(Money()) == Money())
            a02.amt1 = sumRunPayField(&PayRecordRow::basicNvc);
    }
}

void PayslipLineWriter::writeOffshoreLines()
{
    const QString cyc = rec_->cycle;
    if (cyc == QLatin1String("S") || cyc == QLatin1String("B") || cyc == QLatin1String("C") || cyc == QLatin1String("D"))
        return;
    if (cyc == QLatin1String("M") && opt_.midAndEnd())
        return;
    const std::optional<double> days = source_.offshoreLeaveDays(rec_->empCode);
    if (!days || *days == 0)
        return;
    const Money leavePay = rec_->basic.div(31.0, 4).mul(*days, 4).rounded(2);
    const Money basicWage = rec_->basic - leavePay;
    const auto fitLeft = [](const QString& t, int w) { return t.left(w).leftJustified(w, QLatin1Char(' ')); };
    PayslipLine& a01 = findOrAdd(QStringLiteral("A01"));
    a01.desc1 = (QStringLiteral(" - Basic Wage ") + QString(7, QLatin1Char(' '))
                 + fitLeft(common::formatMoney(QStringLiteral("0.00"), basicWage), 12))
                    .left(30);
    bool added = false;
    PayslipLine& a02 = findOrAdd(QStringLiteral("A02"), &added);
    if (added)
        a02.type1.clear();
    a02.desc1 = (QStringLiteral(" - ") + fitLeft(common::formatFloat(QStringLiteral("0.00"), *days), 5)
                 + QStringLiteral(" Leave ") + QString(7, QLatin1Char(' '))
                 + common::formatMoney(QStringLiteral("0.00"), leavePay))
                    .left(30);
}

// ---------------------------------------------------------------- no-pay kinds

void PayslipLineWriter::writeNplKind(const QList<PayDetailRow>& rows, QChar letter, bool hoursColumn, NplMode mode,
                                     const QString& descOverride)
{
    resetLineNumber();
    for (const PayDetailRow& row : rows) {
        if (row.amount == Money())
            continue;
        const QString desc = descOverride.isEmpty() ? row.code : descOverride;
        if (mode == NplMode::D1) {
            PayslipLine& l = addLine(QString(letter) + nextLineNumber());
            if (hoursColumn)
                l.hours = slipCount2(row.count);
            else
                l.days = slipCount2(row.count);
            l.desc1 = desc.left(30);
            l.type1 = slipOrdinaryNoPayName(desc) ? QStringLiteral("O") : QStringLiteral("A");
            l.rate1 = slipRate6(row.rate);
            l.amt1 = row.amount;
            nplSum_ += row.amount;
        } else if (mode == NplMode::D2) {
            writeRightColumnLine(QStringLiteral("O"), desc, row.amount, row.count);
        } else {
            writeRightColumnLine(QString(), desc, Money(), row.count);
        }
    }
}

void PayslipLineWriter::writeNplDayLines(NplMode mode)
{
    writeNplKind(det_->nplDays, QLatin1Char('B'), false, mode, QString());
}

void PayslipLineWriter::writeNplHourLines(NplMode mode)
{
    writeNplKind(det_->nplHours, QLatin1Char('C'), true, mode,
                 v_.showsLateness ? QStringLiteral("Lateness/Undertime") : QString());
}

void PayslipLineWriter::writeAbsenceLines(NplMode mode)
{
    writeNplKind(det_->absences, QLatin1Char('D'), false, mode, QString());
}

void PayslipLineWriter::writeNplTotalLine()
{
    bool added = false;
    PayslipLine& l = findOrAdd(QStringLiteral("E00"), &added);
    if (added) {
        l.desc1 = setup_.labels.nplTotal;
        l.type1.clear();
    }
    l.amt1 = slipPlus(l.amt1, rec_->totalNpl);
}

// ---------------------------------------------------------------- overtime, shift, rest day

void PayslipLineWriter::writeOvertimeLine(QChar letter, const QString& desc, const PayDetailRow& row,
                                          const QString& fund)
{
    // The first line of the period with the description takes the hours of
    // an equal rate; any other rate gets a line of its own.
    PayslipLine* same = nullptr;
    for (PayslipLine& l : lines_)
        if (l.period == rec_->period && l.desc1 == desc && (!same || l.seq < same->seq))
            same = &l;
    const bool merge = same && same->rate1.trimmed() == common::formatMoney(QStringLiteral("0.00"), row.rate);
    PayslipLine& l = merge ? *same : addLine(QString());
    l.prtLine = QString(letter) + nextLineNumber();
    l.period = rec_->period;
    l.cycle = rec_->cycle;
    l.empNo = rec_->empCode;
    l.rate1 = slipRate6(row.rate);
    l.desc1 = desc;
    l.type1 = fund;
    l.isOt = QStringLiteral("T");
    if (merge) {
        l.amt1 = slipPlus(l.amt1, row.amount);
        l.hours = slipCount2(slipPlus(l.hours, row.hours));
    } else {
        l.amt1 = row.amount;
        l.hours = row.hours;
    }
}

Money PayslipLineWriter::writeOvertimeLines(QChar letter)
{
    const Variants& c = v_;
    Money total, totalHours;
    bool listing = true;
    resetLineNumber();
    if (c.overtimeListingCapped) {
        for (const PayDetailRow& row : det_->overtime)
            total += row.amount;
        if (rec_->otAmt != total) {
            total = rec_->otAmt;
            listing = false;
        }
    }
    if (!(rec_->hourly() && c.hourlyStaffByRate) && listing) {
        total = Money();
        for (const PayDetailRow& row : det_->overtime) {
            const auto p = setup_.overtime.constFind(row.number);
            QString desc = row.text;
            QString fund;
            if (p != setup_.overtime.constEnd()) {
                desc = p->desc;
                if (setup_.hasOtDescription && !p->description.trimmed().isEmpty())
                    desc = p->description;
                fund = p->isFund;
            }
            if (c.overtimeOneDescription)
                desc = QStringLiteral("Overtime");
            desc = desc.left(30);
            if (row.amount != Money())
                writeOvertimeLine(letter, desc, row, fund);
            total += row.amount;
            totalHours += row.hours;
        }
    }
    if (!c.overtimeWithShiftLines && !c.bankOnlySlip && !ctx_.dorvekPayslip
        && total != Money()) {
        PayslipLine* l = nullptr;
        for (PayslipLine& x : lines_)
            if (x.desc1 == setup_.labels.otTotal && (!l || x.seq < l->seq))
                l = &x;
        if (!l) {
            l = &addLine(QString(letter) + QStringLiteral("99"));
            l->desc1 = setup_.labels.otTotal;
            l->type1.clear();
            if (opt_.checkingMode)
                l->hours = slipCount2(totalHours);
        }
        l->amt1 = slipPlus(l->amt1, total);
    }
    return total;
}

void PayslipLineWriter::writeShiftLines(QChar letter)
{
    resetLineNumber();
    Money sum;
    for (const PayDetailRow& row : det_->shifts) {
        const PayTypeRow p = setup_.shifts.value(row.number);
        if (row.amount != Money()) {
            PayslipLine& l = addLine(QString(letter) + nextLineNumber());
            l.days = slipCount2(row.count);
            l.desc1 = row.text.left(30);
            l.rate1 = slipRate6(row.rate);
            l.type1 = p.isFund;
            l.amt1 = row.amount;
        }
        sum += row.amount;
    }
    if (!ctx_.dorvekPayslip && sum > Money()) {
        bool added = false;
        PayslipLine& t = findOrAdd(QString(letter) + QStringLiteral("99"), &added);
        if (added)
            t.desc1 = setup_.labels.shiftTotal;
        t.amt1 = slipPlus(t.amt1, sum);
    }
}

Money PayslipLineWriter::writeRestDayLines(QChar letter)
{
    resetLineNumber();
    const QString year = rec_->period.left(4);
    for (const PayDetailRow& row : det_->restDays) {
        if (row.amount == Money())
            continue;
        const auto p = setup_.restDays.constFind(year + QLatin1Char('|') + row.code);
        const bool found = p != setup_.restDays.constEnd();
        PayslipLine& l = addLine(QString(letter) + nextLineNumber());
        l.days = slipCount2(row.count);
        l.desc1 = (found ? p->desc : row.code).left(30);
        l.type1 = found ? p->isFund : row.code.left(1);
        l.rate1 = slipRate6(row.rate);
        l.amt1 = row.amount;
        restSum_ += row.amount;
    }
    return restSum_;
}

void PayslipLineWriter::writeRestDayTotalLine()
{
    bool added = false;
    PayslipLine& l = findOrAdd(QStringLiteral("I00"), &added);
    if (added) {
        l.desc1 = setup_.labels.restTotal;
        l.type1.clear();
    }
    l.amt1 = slipPlus(l.amt1, restSum_);
}

void PayslipLineWriter::writeTotalLine(const QString& code, const QString& label, Money amount)
{
    bool added = false;
    PayslipLine& l = findOrAdd(code, &added);
    if (added) {
        l.desc1 = label;
        l.type1.clear();
    }
    l.amt1 = slipPlus(l.amt1, amount);
}

// ---------------------------------------------------------------- earnings

Money PayslipLineWriter::fullRecurringAmount(const QString& tag, const QString& code, Money paid, const QString& desc)
{
    if (!setup_.proratedItems.contains(code))
        return paid;
    const Money full = source_.recurringAmount(rec_->empCode, code, rec_->cycle).value_or(paid);
    if (paid < full) {
        source_.recordProration(rec_->empCode, desc, tag, full - paid);
        recordProrations_.append({desc, tag, full - paid});
    }
    return full;
}

void PayslipLineWriter::writeEarningsLines()
{
    const Variants& c = v_;
    const bool holvane = c.bankOnlySlip;
    resetLineNumber();
    for (const PayDetailRow& row : det_->allowances) {
        if (c.salaryWithBenefits && setup_.items.value(row.code).isAnl == QLatin1String("T"))
            source_.addYearlyEarnings(rec_->empCode, row.amount);
        if (row.amount <= Money())
            continue;
        Money count = row.count;
        Money rate = row.rate;
        if (count == Money())
            rate = Money();
        if (count == Money()) {
            const auto lv = det_->leave.constFind(row.code);
            if (lv != det_->leave.constEnd()) {
                if (lv->dailyAmt != Money() && lv->hourlyAmt == Money()) {
                    count = lv->day;
                    rate = lv->dailyRate;
                } else if (lv->dailyAmt == Money() && lv->hourlyAmt != Money()) {
                    count = lv->hour;
                    rate = lv->hourlyRate;
                }
            }
        }
        const auto own = setup_.items.constFind(row.code);
        if (own != setup_.items.constEnd() && own->isAbsent == QLatin1String("X") && opt_.excludeBenefits)
            continue;
        PayItem item = payItem(row.code);
        if (own != setup_.items.constEnd()) {
            // The item's own description; a group's row replaces it below.
            item.desc = own->desc;
            item.marker = own->isFund;
            if (ctx_.claimsEnabled && row.code == QLatin1String("PCASH")) {
                const QString ref = source_.pettyCashReference(rec_->empCode);
                if (!ref.isNull())
                    item.desc += QStringLiteral(" (") + ref + QStringLiteral(")");
            }
            if (!item.groupCode.isEmpty()) {
                count = Money();
                rate = Money();
                const auto g = setup_.items.constFind(item.groupCode);
                if (g != setup_.items.constEnd()) {
                    item.desc = g->desc;
                    item.marker = g->isFund;
                }
            }
        }
        Money amount = row.amount;
        if (c.fullRecurringBeforeNoPay)
            amount = fullRecurringAmount(item.marker, row.code, row.amount, item.desc);

        PayslipLine* line = nullptr;
        if (!item.groupCode.isEmpty()) {
            for (PayslipLine* l : inCodeOrder())
                if (l->desc1 == item.desc.left(30)) {
                    line = l;
                    break;
                }
            if (line)
                line->amt1 = slipPlus(line->amt1, amount);
        }
        if (!line) {
            line = &addLine(item.nonPayroll ? QStringLiteral("J99") : QStringLiteral("J") + nextLineNumber());
            if (item.nonPayroll)
                line->amt7 = amount;
            line->desc1 = item.desc.left(30);
            line->type1 = item.marker;
            line->amt1 = amount;
        }
        if (count == Money())
            line->days.reset();
        else
            line->days = slipCount2(count);
        if (!holvane) {
            if (setup_.noRateAmt == QLatin1String("NORATEAMT")) {
                line->rate1.clear();
                line->days.reset();
                line->hours.reset();
            } else if (!c.noAllowanceRates) {
                line->rate1 = rate == Money() ? QString() : slipRate6(rate);
            }
        } else {
            if (setup_.hasBaseWage)
                line->desc1 = (line->desc1 + QStringLiteral(" ( ")
                               + common::formatMoney(QStringLiteral("#,##0.00"), row.baseWage) + QStringLiteral(" )"))
                                  .left(30);
            if (row.rate != Money())
                line->rate1 = common::floatToStr(row.rate);
            if (row.code == QLatin1String("OT10") || row.code == QLatin1String("OT15") || row.code == QLatin1String("OT20")) {
                line->rate1 = common::floatToStr(row.rate);
                line->days.reset();
                line->hours = slipCount2(count);
            }
        }
    }
}

// ---------------------------------------------------------------- right column

void PayslipLineWriter::writeRightColumnLine(const QString& marker, const QString& desc, Money amount, Money rate)
{
    PayslipLine* slot = nullptr;
    for (PayslipLine* l : inCodeOrder())
        if (l->desc2.isEmpty()) {
            slot = l;
            break;
        }
    if (!slot)
        slot = &addLine(QStringLiteral("K") + nextLineNumber());
    slot->desc2 = desc.left(30);
    if (amount != Money()) {
        slot->amt2 = amount;
        slot->type2 = marker;
    }
    if (rate != Money())
        slot->rate2 = common::floatToStr(rate);
}

PayslipLine* PayslipLineWriter::findDeductionSlot(const PayItem& item)
{
    const QList<PayslipLine*> order = inCodeOrder();
    const QString desc = item.desc.left(30);
    if (!item.groupCode.isEmpty() || slipFundCodes().contains(item.code))
        for (PayslipLine* l : order)
            if (l->desc2 == desc)
                return l;
    for (PayslipLine* l : order)
        if (l->desc2.isEmpty())
            return l;
    return nullptr;
}

void PayslipLineWriter::writeDeductionLine(const QString& flag, const PayItem& item, Money amount)
{
    PayslipLine* slot = findDeductionSlot(item);
    if (!slot)
        slot = &addLine(QStringLiteral("K") + nextLineNumber());
    slot->desc2 = item.desc.left(30);
    slot->type2 = item.marker;
    if (item.nonPayroll || flag == QLatin1String("X")) {
        slot->type2 = QStringLiteral("X");
        slot->amt8 += amount;
    }
    slot->amt2 = slipPlus(slot->amt2, amount);
}

void PayslipLineWriter::writeDeductionLines()
{
    resetLineNumber();
    for (const PayDetailRow& row : det_->allowances) {
        if (row.amount >= Money())
            continue;
        const PayItem item = payItem(row.code);
        if (item.nonPayroll && opt_.excludeBenefits)
            continue;
        writeDeductionLine(QString(), item, row.amount);
    }
    const bool midAndEnd = opt_.midAndEnd() && !opt_.checkingMode;
    if (firstOfEmployee_ && midAndEnd && setup_.printMidAdvance) {
        if (const auto mid = source_.payRecord(rec_->empCode, QStringLiteral("M"))) {
            PayItem advance;
            advance.desc = QStringLiteral("Mid Month Advance");
            writeDeductionLine(QString(), advance, -mid->basic);
        }
    }
    if (v_.midMonthNettDeducted && opt_.midAndEnd() && rec_->cycle == QLatin1String("M")) {
        if (const auto mid = source_.payRecord(rec_->empCode, QStringLiteral("M"))) {
            PayItem pay;
            pay.desc = QStringLiteral("Mid Month Pay");
            writeDeductionLine(QStringLiteral("X"), pay, -mid->nettWage);
        }
    }
}

} // namespace velto::payslip
