#include "cpf/cpf_pal_writer.h"

#include "common/records/pay_helpers.h"
#include "common/values/nric.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::cpf {

namespace {

constexpr int cpfPalCsnLineWidth = 150;

QString cpfPalText(const char* s) { return QString::fromLatin1(s); }

// Whole cents, any fraction of a cent dropped toward zero.
qint64 cpfPalCentsDropped(Money m) { return m.raw() / 100; }
// Whole cents, rounded.
qint64 cpfPalCentsRounded(Money m) { return roundedDivide(m.raw(), 100, Rounding::HalfAwayFromZero); }
// The absolute amount cut to whole dollars, in cents.
qint64 cpfPalWholeDollarCents(Money m) { return (m.abs().raw() / Money::Scale) * 100; }

// The file is ASCII, one byte for one character, so that widths counted in
// characters are widths in bytes; anything else stops the file rather than
// reach the Board as "?".
QString cpfPalAscii(const QString& s, const CpfLayoutRow& row, const QString& who)
{
    for (const QChar c : s)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            throw Error((who.isEmpty() ? QString() : QStringLiteral("Employee# ") + who + QLatin1Char(' '))
                        + QStringLiteral("field %1 (%2) holds a character the CPF file cannot carry: ")
                              .arg(row.fieldType, row.formulaCode)
                        + s);
    return s;
}

QString cpfPalLeftFill(const QString& v, int width, QChar fill)
{
    return v.size() >= width ? v.left(width) : QString(width - v.size(), fill) + v;
}

QString cpfPalRightFill(const QString& v, int width)
{
    return v.size() >= width ? v.left(width) : v + QString(width - v.size(), QLatin1Char(' '));
}

QString cpfPalPaymentCodeOfFund(const QString& code)
{
    if (code == QLatin1String("MOSQ")) return cpfPalText("02");
    if (code == QLatin1String("SINDA")) return cpfPalText("03");
    if (code == QLatin1String("CDAC")) return cpfPalText("04");
    if (code == QLatin1String("EUCF")) return cpfPalText("05");
    return QString();
}

bool cpfPalIsFileFund(const QString& code) { return !cpfPalPaymentCodeOfFund(code).isEmpty(); }

} // namespace

QList<CpfLayoutRow> LoadCpfLayout(db::Database& db, const QString& layoutCode)
{
    QList<CpfLayoutRow> rows;
    db::Query q(db, QStringLiteral("SELECT FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE] FROM CPFRET "
                                   "WHERE CODE = :C ORDER BY FIELDTYPE"));
    q.bind(QStringLiteral("C"), layoutCode);
    for (q.open(); !q.eof(); q.next()) {
        CpfLayoutRow r;
        r.fieldType = q.text(QStringLiteral("FIELDTYPE")).trimmed().toUpper();
        r.formulaCode = q.text(QStringLiteral("FORMULA_CODE")).trimmed().toUpper();
        r.colFrom = int(q.integer(QStringLiteral("COL_FROM")));
        r.colTo = int(q.integer(QStringLiteral("COL_TO")));
        r.value = q.text(QStringLiteral("VALUE"));
        rows.append(r);
    }
    return rows;
}

bool HasCsnAccount(const QString& employerAccount) { return employerAccount.trimmed().size() == 15; }

qint64 CpfPalTotals::amountCents(int code) const
{
    switch (code) {
    case 1: return cpfPalCentsDropped(cpf.abs());
    case 2: return cpfPalCentsDropped(mosq.abs());
    case 3: return cpfPalCentsDropped(sinda.abs());
    case 4: return cpfPalCentsDropped(cdac.abs());
    case 5: return cpfPalCentsDropped(eucf.abs());
    case 7: return cpfPalCentsDropped(cpfInterest.abs());
    case 8: return cpfPalCentsDropped(fwl);
    case 9: return cpfPalCentsDropped(fwlInterest.abs());
    case 10: return cpfPalCentsDropped(communityChest.abs());
    case 11: return cpfPalWholeDollarCents(sdf);
    default: return 0;
    }
}

int CpfPalTotals::donors(int code) const
{
    switch (code) {
    case 2: return mosqDonors;
    case 3: return sindaDonors;
    case 4: return cdacDonors;
    case 5: return eucfDonors;
    case 10: return communityChestDonors;
    default: return 0;
    }
}

CpfPalWriter::CpfPalWriter(CpfPalWriterOptions options, QList<CpfLayoutRow> layout, ui::Prompt& prompt)
    : o_(std::move(options)), kind_(CpfPalWriterKind(o_.params.kind)), layout_(std::move(layout)), prompt_(prompt),
      csn_(HasCsnAccount(o_.employerAccount))
{
    // Each record walks only its own rows.
    for (const CpfLayoutRow& row : layout_)
        if (!row.fieldType.isEmpty()) rowsOf_[row.fieldType.at(0).toLatin1()].append(row);
}

QString CpfPalWriter::currentEmployeeCode() const
{
    if (current_ == Current::Employee && employee_) return employee_->empCode;
    if (current_ == Current::Fund && fund_) return fund_->empCode;
    return QString();
}

QString CpfPalWriter::amountField(const CpfLayoutRow& row, qint64 cents)
{
    const int width = row.width();
    const QString digits = QString::number(cents < 0 ? -cents : cents);
    const QString who = currentEmployeeCode();
    if (cents < 0) {
        if (paymentCode_ == 8 && current_ == Current::None)
            throw Error(QStringLiteral("FWL cannot be negative value !"));
        throw Error(QStringLiteral("Negative amount %1 in field %2 (%3)%4")
                        .arg(Money::fromCents(cents).toString(2), row.fieldType, row.formulaCode,
                             who.isEmpty() ? QString() : QStringLiteral(" Employee# ") + who));
    }
    // A wider amount would lose its leading digits or move every later
    // field: the file would be wrong either way.
    if (digits.size() > width)
        throw Error(QStringLiteral("Amount %1 is wider than field %2 (%3) of %4 characters%5")
                        .arg(digits, row.fieldType, row.formulaCode, QString::number(width),
                             who.isEmpty() ? QString() : QStringLiteral(" Employee# ") + who));
    return cpfPalLeftFill(digits, width, QLatin1Char('0'));
}

QString CpfPalWriter::employerField()
{
    const QString& stored = o_.employerAccount;
    if (csn_) {
        if (stored.size() != 15)
            throw Error(stored + QStringLiteral(" CPF Submission Number (CSN) must be 15 digits!"));
        return stored;
    }
    const QString composed = stored.left(6) + stored.mid(7, 1);
    if (composed.size() != 7)
        throw Error(QStringLiteral("CPF_TYPE : ") + composed + QStringLiteral(" CPF Account must be 7 digits!"));
    return composed;
}

QString CpfPalWriter::FormatLayoutField(const CpfLayoutRow& row)
{
    const QString& code = row.formulaCode;
    const int width = (code == QLatin1String("EMP") && csn_) ? 15 : row.width();
    if (width <= 0) return QString();
    const QChar blank = QLatin1Char(' ');
    if (code == QLatin1String("SPC")) return QString(width, blank);
    if (code == QLatin1String("FIX")) return cpfPalRightFill(cpfPalAscii(row.value, row, QString()), width);
    if (code == QLatin1String("EMP")) return cpfPalLeftFill(cpfPalAscii(employerField(), row, QString()), width, blank);
    if (code == QLatin1String("YMTH")) return cpfPalLeftFill(o_.params.period, width, blank);
    if (code == QLatin1String("YMD"))
        return cpfPalLeftFill(o_.params.now.date().toString(QStringLiteral("yyyyMMdd")), width, blank);
    if (code == QLatin1String("MTH")) return cpfPalLeftFill(o_.params.adviceCode, width, blank);

    const QChar letter = row.fieldType.isEmpty() ? QChar() : row.fieldType.at(0);
    if (letter == QLatin1Char('H')) {
        if (code == QLatin1String("TIM"))
            return cpfPalLeftFill(o_.params.now.time().toString(QStringLiteral("HHmmss")), width, blank);
        return QString(width, blank);
    }
    if (letter == QLatin1Char('S')) {
        if (code == QLatin1String("SAMT")) return amountField(row, totals_.amountCents(paymentCode_));
        if (code == QLatin1String("DCNT")) return amountField(row, totals_.donors(paymentCode_));
        if (code == QLatin1String("ADV")) return QStringLiteral("%1").arg(paymentCode_, 2, 10, QLatin1Char('0'));
        return QString(width, blank);
    }
    if (letter == QLatin1Char('D')) {
        bool handled = false;
        const QString v = detailField(row, handled);
        return handled ? v : QString(width, blank);
    }
    if (letter == QLatin1Char('F')) {
        if (code == QLatin1String("TCNT")) return amountField(row, recordCount_);
        if (code == QLatin1String("TAMT")) return amountField(row, grandTotalCents_);
    }
    return QString(width, blank);
}

QString CpfPalWriter::detailField(const CpfLayoutRow& row, bool& handled)
{
    handled = true;
    const QString& code = row.formulaCode;
    const int width = row.width();
    const bool isEmployee = current_ == Current::Employee && employee_;
    const bool isFund = current_ == Current::Fund && fund_;
    if (!isEmployee && !isFund) {
        handled = false;
        return QString();
    }
    if (code == QLatin1String("OW") || code == QLatin1String("AW")) {
        qint64 ow = 0, aw = 0;
        if (isEmployee) {
            const qint64 o = cpfPalCentsRounded(employee_->cpfOwWage), a = cpfPalCentsRounded(employee_->cpfAwWage);
            if (a >= 0) {
                ow = o >= 0 ? o : 0;
                aw = a;
            } else {
                ow = o + a > 0 ? o + a : 0;
            }
        }
        return amountField(row, code == QLatin1String("OW") ? ow : aw);
    }
    if (code == QLatin1String("PAYC"))
        return cpfPalRightFill(isEmployee ? cpfPalText("01") : cpfPalPaymentCodeOfFund(fund_->code), width);
    if (code == QLatin1String("PAY")) {
        Money m;
        if (isEmployee)
            m = kind_.isEmpty() ? employee_->totalCpf - employee_->volCpf : employee_->totalCpf;
        else
            m = fund_->amount;
        return amountField(row, cpfPalCentsDropped(m.abs()));
    }
    if (code == QLatin1String("EMPS")) {
        if (!isEmployee) return cpfPalRightFill(cpfPalText(" "), width);
        QString s = employee_->status;
        if (s == QLatin1String("S") || s == QLatin1String("F") || s == QLatin1String("Z")) s = cpfPalText("L");
        return cpfPalRightFill(s, width);
    }
    // The remaining codes describe the employee; a fund line repeats them
    // from the employee it belongs to.
    const CpfPalEmployee* e = employee_;
    const QString account = isEmployee ? employee_->fundAcNo : (e ? e->fundAcNo : fund_->fundAcNo);
    if (code == QLatin1String("NAM"))
        return cpfPalRightFill(cpfPalAscii(e ? common::StripAfterAtOrParen(e->empName) : QString(), row,
                                           currentEmployeeCode()),
                               width);
    if (code == QLatin1String("IC-ID"))
        return cpfPalRightFill(account.startsWith(QLatin1Char('T')) ? cpfPalText("T") : cpfPalText("S"), width);
    if (code == QLatin1String("EMPE") || code == QLatin1String("EMPE2")) {
        const QString who = currentEmployeeCode();
        const QString id = cpfPalAscii(common::SubmissionIdNumber(account, code == QLatin1String("EMPE")), row, who);
        // A cut or blank account would credit the contribution to nobody, or to someone else.
        if (account.trimmed().isEmpty())
            throw Error(QStringLiteral("Employee# ") + who + QStringLiteral(" has no CPF account number"));
        if (id.size() > width)
            throw Error(QStringLiteral("Employee# %1 CPF account %2 is longer than field %3 (%4) of %5 characters")
                            .arg(who, id, row.fieldType, row.formulaCode, QString::number(width)));
        return cpfPalRightFill(id, width);
    }
    handled = false;
    return QString();
}

QString CpfPalWriter::record(QChar letter)
{
    QString line;
    line.reserve(cpfPalCsnLineWidth);
    // A shared copy: the rows keep their addresses, which key runFields_.
    const QList<CpfLayoutRow> rows = rowsOf_.value(letter.toLatin1());
    for (const CpfLayoutRow& row : rows) {
        const auto known = runFields_.constFind(&row);
        if (known != runFields_.cend()) {
            line += *known;
            continue;
        }
        QString field = FormatLayoutField(row);
        if (letter == QLatin1Char('D')) {
            const int width = (row.formulaCode == QLatin1String("EMP") && csn_) ? 15 : row.width();
            field = cpfPalRightFill(field, width);
        }
        static const QStringList sameEveryLine{QStringLiteral("SPC"), QStringLiteral("FIX"), QStringLiteral("EMP"),
                                               QStringLiteral("YMTH"), QStringLiteral("YMD"), QStringLiteral("MTH")};
        if (sameEveryLine.contains(row.formulaCode))
            runFields_.insert(&row, field);
        line += field;
    }
    return line;
}

void CpfPalWriter::writeLine(const QString& line)
{
    QString l = line;
    if (csn_ && l.size() < cpfPalCsnLineWidth) l += QString(cpfPalCsnLineWidth - l.size(), QLatin1Char(' '));
    const QByteArray bytes = l.toLatin1();
    // One byte per character: the widths hold in the file.
    if (bytes.size() != l.size()) throw Error(QStringLiteral("CPF file line is not plain text: ") + l);
    out_ += bytes;
    out_ += "\r\n";
}

void CpfPalWriter::WriteCpfHeaderRecord()
{
    recordCount_ = 0;
    current_ = Current::None;
    writeLine(record(QLatin1Char('H')));
    recordCount_ = 1;
}

void CpfPalWriter::WriteCpfSummaryRecords(const QList<CpfPalEmployee>& employees, const QList<CpfPalFund>& funds,
                                          const std::function<bool()>& cancelled)
{
    totals_ = CpfPalTotals();
    totals_.cpfInterest = o_.params.cpfInterest;
    totals_.fwlInterest = o_.params.fwlInterest;
    const bool ordinary = kind_.isEmpty();
    QHash<QString, QString> employeeOfAccount;
    for (const CpfPalEmployee& e : employees) {
        if (cancelled && cancelled()) break;
        employeeOfAccount.insert(e.fundAcNo, e.empCode);
        if (!ordinary) {
            totals_.cpf += e.totalCpf;
            continue;
        }
        const Money cpf = e.totalCpf - e.volCpf;
        if (cpf.isNegative())
            prompt_.warning(QStringLiteral("Employee#") + e.empCode + QStringLiteral(" Invalid negative CPF Contribution!"));
        if (!(o_.cpfExclusion && e.excluded)) totals_.cpf += cpf;
        if (!o_.params.excludeFwl) totals_.fwl += e.fwl;
        totals_.sdf += e.sdf;
    }
    if (ordinary) {
        for (const CpfPalFund& f : funds) {
            if (cancelled && cancelled()) break;
            if (f.amount > Money()) {
                const QString emp = employeeOfAccount.value(f.fundAcNo, f.empCode);
                throw Error(QStringLiteral("Invalid positive amount. Employee #") + emp + QStringLiteral(" Code : ") + f.code);
            }
            if (f.amount.isZero()) continue;
            if (f.code == QLatin1String("MOSQ")) {
                totals_.mosq += f.amount;
                ++totals_.mosqDonors;
            } else if (f.code == QLatin1String("SINDA")) {
                totals_.sinda += f.amount;
                ++totals_.sindaDonors;
            } else if (f.code == QLatin1String("CDAC")) {
                totals_.cdac += f.amount;
                ++totals_.cdacDonors;
            } else if (f.code == QLatin1String("EUCF")) {
                totals_.eucf += f.amount;
                ++totals_.eucfDonors;
            } else if (f.code == QLatin1String("COMC") && !o_.params.communityChestFactor.isZero()) {
                totals_.communityChest += f.amount.mul(o_.params.communityChestFactor.raw()).div(Money::Scale);
                ++totals_.communityChestDonors;
            }
        }
    }
    if (!o_.params.excludeFwl) totals_.fwl += o_.params.additionalFwl;
    if (!ordinary) {
        // The MSO pays its contribution and the CPF interest only.
        if (kind_ == QLatin1String("MSO")) {
            const Money cpf = totals_.cpf, interest = totals_.cpfInterest;
            totals_ = CpfPalTotals();
            totals_.cpf = cpf;
            totals_.cpfInterest = interest;
        } else if (o_.params.excludeFwl) {
            totals_.fwl = Money();
        }
    }
    if (o_.params.excludeFwl) totals_.fwl = Money();

    // The grand total is the sum of what the summary records carry, so that
    // the trailer always agrees with them.
    grandTotalCents_ = 0;
    for (int code = 1; code <= 11; ++code) grandTotalCents_ += totals_.amountCents(code);

    current_ = Current::None;
    for (paymentCode_ = 1; paymentCode_ <= 11; ++paymentCode_) {
        const qint64 amount = totals_.amountCents(paymentCode_);
        if (paymentCode_ != 1 && amount == 0) continue;
        writeLine(record(QLatin1Char('S')));
        ++recordCount_;
    }
    paymentCode_ = 0;
}

void CpfPalWriter::WriteCpfEmployeeRecord(const CpfPalEmployee& employee, const QList<CpfPalFund>& funds)
{
    if (!employee.totalCpf.isZero() && employee.cpfOwWage.isZero() && employee.cpfAwWage.isZero())
        prompt_.warning(QStringLiteral("Error CPF1000\r\nEmployee : ") + employee.empCode + QStringLiteral("\r\n")
                        + QStringLiteral("Ordinary wages && Additional Wages are zero value with CPF contribution is not allowed."));
    current_ = Current::Employee;
    employee_ = &employee;
    fund_ = nullptr;
    const QString line = record(QLatin1Char('D'));
    if (!(o_.cpfExclusion && employee.excluded)) {
        writeLine(line);
        ++recordCount_;
    }
    if (kind_.isEmpty()) WriteCpfFundRecords(employee, funds);
    current_ = Current::None;
    employee_ = nullptr;
}

void CpfPalWriter::WriteCpfFundRecords(const CpfPalEmployee& employee, const QList<CpfPalFund>& funds)
{
    employee_ = &employee;
    if (funds.constData() != indexedFunds_ || funds.size() != indexedCount_) {
        fundsOf_.clear();
        for (qsizetype i = 0; i < funds.size(); ++i)
            fundsOf_[funds[i].empCode].append(i);
        indexedFunds_ = funds.constData();
        indexedCount_ = funds.size();
    }
    for (const qsizetype i : fundsOf_.value(employee.empCode)) {
        const CpfPalFund& f = funds[i];
        if (!cpfPalIsFileFund(f.code) || f.amount.isZero()) continue;
        current_ = Current::Fund;
        fund_ = &f;
        writeLine(record(QLatin1Char('D')));
        ++recordCount_;
    }
    fund_ = nullptr;
    current_ = Current::None;
}

void CpfPalWriter::WriteCpfTrailerRecord()
{
    current_ = Current::None;
    ++recordCount_;
    writeLine(record(QLatin1Char('F')));
}

} // namespace velto::cpf
