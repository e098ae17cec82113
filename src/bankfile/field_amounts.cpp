// Amount, total and counter codes, and the hash totals.
#include "bankfile/bank_text.h"
#include "bankfile/bank_format.h"
#include "bankfile/field_codes.h"
#include "bankfile/bank_settings.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::bankfile {

// Writes one payment in the picture the bank's rules ask for. An employee with exactly one account
// is paid the whole nett wage, otherwise the row's share from the payment source is used. The
// chain is a precedence list: the first rule that holds decides the picture, so a new rule must
// stand before any broader one that could be set with it.
QString BankFieldEvaluator::amountText(const TemplateField& f, const PaymentRow& r)
{
    const bool one = src_.countEmployeeAccounts(r) == 1;
    const Money a = one ? r.nettWage : src_.accountPaymentAmount(r);
    const Money ra = a.rounded(2);
    const Money cents = a.mul(qint64(100));   // a x 100, still with its fraction
    QString t;
    if (has(BankFieldRule::AmountInCents)) {
        t = FormatNumber(QStringLiteral("0"), cents);
    } else if (has(BankFieldRule::AmountCommaDecimal)) {
        t = FormatNumber(QStringLiteral("###00.00"), one ? ra : a).replace(QLatin1Char('.'), QLatin1Char(','));
    } else if (has(BankFieldRule::AmountByRowFormat) || (has(BankFieldRule::AmountByRowFormatForOneAccount) && one)) {
        t = FormatNumber(f.format, a);
    } else if (has(BankFieldRule::AmountGrouped)) {
        t = one ? FormatNumber(QStringLiteral("#,##0.00"), a) : FormatNumber(QStringLiteral("##,##0.00"), ra);
    } else if (has(BankFieldRule::AmountByPaymentFormat) && header_.msg2 == QLatin1String("0")) {
        t = FormatNumber(QStringLiteral("#0"), one ? cents : cents.rounded(2));
    } else if (has(BankFieldRule::AmountByPaymentFormat)) {
        t = FormatNumber(QStringLiteral("#0.00"), one ? a : ra);
    } else if (has(BankFieldRule::AmountWithThousands)) {
        t = FormatNumber(QStringLiteral("#,##0.00"), one ? a : ra);
    } else if (has(BankFieldRule::AmountTwoDecimals) || (has(BankFieldRule::AmountTwoDecimalsForSplitAccounts) && !one)) {
        t = FormatNumber(QStringLiteral("0.00"), one ? a : ra);
    } else if (has(BankFieldRule::AmountDecimalsBySplit)) {
        t = one ? FormatNumber(QStringLiteral("#0.00"), a) : FormatNumber(QStringLiteral("0.00"), ra);
    } else if (has(BankFieldRule::AmountDecimals)) {
        t = FormatNumber(QStringLiteral("#0.00"), one ? a : ra);
    } else if (has(BankFieldRule::AmountDecimalsUnrounded)) {
        t = FormatNumber(QStringLiteral("#0.00"), a);
    } else if (has(BankFieldRule::AmountFourDigitPicture)) {
        t = FormatNumber(QStringLiteral("###0.00"), one ? a : ra);
    } else if (has(BankFieldRule::FieldFormatColumns) && !f.format.isEmpty()) {
        t = FormatNumber(f.format, ra);
    } else {
        // Without a rule the amount is written in cents with no decimal point: 1234.56 gives
        // 123456, and the zero fill below makes it 0000123456 in a field of ten.
        t = one ? FormatNumber(QStringLiteral("###0"), cents) : FormatNumber(QStringLiteral("#0"), ra.mul(qint64(100)));
    }
    // VALUE picks the padding only when neither alignment rule is set. RSPACE fills with blanks up
    // to the width here, which leaves finish nothing to pad; finish would otherwise take the S,
    // the second character, as its fill.
    const int w = f.width();
    if (has(BankFieldRule::AmountRightAligned))
        t = padLeft(t, w);
    else if (has(BankFieldRule::AmountTrimmed))
        t = t.trimmed();
    else if (f.value == QLatin1String("X"))
        t = trimRight(t);
    else if (f.value == QLatin1String("RSPACE"))
        t = padLeft(t, w);
    else if (f.value == QLatin1String("R"))
        t = padRight(t, w);
    else
        t = cutText(padLeft(t, w, QLatin1Char('0')), w);
    // Writing the amount also adds the row to st_.hash1, so under this rule evaluating the same
    // field twice for a row counts it twice.
    if (has(BankFieldRule::AmountsAddToAccountHash))
        aclRow(r);
    return t;
}

// Adds up the account payments of the source's rows, leaves the sum in st_.controlTotal and
// returns it in the bank's picture. The sum is in cents, except under CreditTotalUnscaled, where
// it stays in dollars.
QString BankFieldEvaluator::fileTotalText(const TemplateField& f)
{
    Money t;
    const bool dbs = has(BankFieldRule::CreditTotalUnscaled);
    for (const PaymentRow& row : src_.rows()) {
        const Money a = src_.accountPaymentAmount(row);
        // Each row is rounded to whole cents before it is added, so the total agrees with the
        // rounded amounts: two rows of 1.004 give 200 cents, where rounding their sum would give
        // 201.
        t += dbs ? a : a.mul(qint64(100)).rounded(0);
    }
    st_.controlTotal = t;
    const Money units = dbs ? t : t.div(qint64(100), 2);   // r(T / 1000000)
    QString s;
    if (dbs)
        s = FormatNumber(QStringLiteral("#########0.0000"), t);
    else if (has(BankFieldRule::TotalInCents))
        s = FormatNumber(QStringLiteral("0"), t);
    else if (has(BankFieldRule::TotalTenDigits))
        s = FormatNumber(QStringLiteral("#########0.00"), units);
    else if (has(BankFieldRule::TotalTwoDecimals))
        s = FormatNumber(QStringLiteral("0.00"), units);
    else if (has(BankFieldRule::TotalCommaGrouped))
        s = FormatNumber(QStringLiteral("###0,000"), units);
    else if (has(BankFieldRule::TotalSevenDigits))
        s = FormatNumber(QStringLiteral("0000000.00"), units);
    else
        s = FormatNumber(QStringLiteral("0"), t);
    const int w = f.width();
    if (has(BankFieldRule::TotalRightAligned))
        return padLeft(s, w);
    if (f.value == QLatin1String("X"))
        return trimRight(s);
    if (f.value.isEmpty())
        return padLeft(s, w, QLatin1Char('0'));
    if (f.value == QLatin1String("R"))
        return padRight(s, w);
    if (f.value == QLatin1String("L"))
        return padLeft(s, w);
    return s;
}

// CTR and DTR read this text back as a number for st_.recordCount. A VALUE other than empty, R, L
// or X gives 0, whatever the count is.
QString BankFieldEvaluator::recordCountText(const TemplateField& f)
{
    const QString n = QString::number(src_.countPaymentRecords(st_.paymentLineCount));
    const int w = f.width();
    if (f.value.isEmpty())
        return padLeft(n, w, QLatin1Char('0'));
    if (f.value == QLatin1String("R"))
        return padRight(n, w);
    if (f.value == QLatin1String("L"))
        return padLeft(n, w);
    if (f.value == QLatin1String("X"))
        return n;
    return QStringLiteral("0");
}

// ---- hash totals --------------------------------------------------------

int BankFieldEvaluator::DayKey(int s)
{
    // The index is month plus day, which runs from 2 (1 January) to 43 (31 December); each of
    // these sums has an entry, so 0 comes back only for a sum outside the table.
    static const QHash<int, int> keys{
        {1, 4378},  {37, 4378}, {2, 3748},  {34, 3748}, {3, 8437},  {25, 8437}, {4, 7438},  {41, 7438},
        {5, 8347},  {35, 8347}, {6, 4387},  {7, 7348},  {30, 7348}, {8, 3487},  {26, 3487}, {9, 7834},
        {36, 7834}, {10, 8734}, {42, 8734}, {11, 3784}, {27, 3784}, {12, 4873}, {38, 4873}, {13, 7384},
        {28, 7384}, {14, 3847}, {15, 8473}, {32, 8473}, {16, 4738}, {39, 4738}, {17, 7483}, {29, 7483},
        {18, 4837}, {19, 3874}, {40, 3874}, {20, 8374}, {31, 8374}, {21, 7843}, {33, 7843}, {22, 3478},
        {23, 4783}, {24, 8743}, {43, 8743}};
    return keys.value(s, 0);
}

int BankFieldEvaluator::dayKeyOfValueDate() const
{
    // 15 March gives 3 + 15 = 18 and so the key 4837. An invalid date has month and day 0 and
    // yields key 0.
    const QDate d = p_.valueDate;
    return DayKey(d.month() + d.day());
}

// Sums character code times position, counted from 1, over exactly n characters; the cut or
// padding first makes t.at(i) valid for the whole loop. The numeric text 7 with n = 2 becomes 07
// and gives 1 x 48 + 2 x 55 = 158. Characters outside 32 to 127 add nothing but keep their
// position.
qint64 BankFieldEvaluator::CharWeightSum(const QString& text, int n, bool numeric)
{
    QString t = text.trimmed();
    if (t.size() > n)
        t = t.left(n);
    else
        t = numeric ? padLeft(t, n, QLatin1Char('0')) : padRight(t, n);
    qint64 s = 0;
    for (int i = 0; i < n; ++i) {
        const ushort u = t.at(i).unicode();
        if (u >= 32 && u <= 127)
            s += qint64(i + 1) * u;
    }
    return s;
}

qint64 BankFieldEvaluator::DigitSum(const QString& text)
{
    qint64 s = 0;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            s += c.unicode() - '0';
    return s;
}

// Unlike CharWeightSum this ignores position: SGD gives 83 + 71 + 68 = 222.
qint64 BankFieldEvaluator::CharCodeSum(const QString& text)
{
    qint64 s = 0;
    for (QChar c : text)
        if (c.unicode() >= 32 && c.unicode() <= 127)
            s += c.unicode();
    return s;
}

// Short accounts are filled with zeros on the right, so 123456789 becomes 12345678900. Callers
// read fixed positions up to the eleventh and rely on this length.
QString BankFieldEvaluator::ElevenCharacterAccount(const QString& account)
{
    if (account.size() > 10)
        return account.left(11);
    return padRight(account, 11, QLatin1Char('0'));
}

namespace {
// Positions count from 1. StrictInt throws on a part that is not a number, so a letter in an
// account stops the hash instead of counting as 0.
qint64 faV(const QString& t, int p, int n)
{
    return StrictInt(MidText(t, p, n));
}
} // namespace

// Multiplies two weighted sums of digit groups. Bank code 7123, branch 001 and account 12345678901
// give A = 142 + 0 + 48 + 280 + 540 = 1010 and B = 207 + 8 + 238 + 468 + 5 = 926, so the part is
// 935260.
qint64 BankFieldEvaluator::huobCompanyPart()
{
    const QString a = ElevenCharacterAccount(co_.get("CBANK_ACCOUNT_NO"));
    const QString b = co_.get("CBANK_CODE");
    const QString r = co_.get("CBANK_BRANCH");
    const qint64 A = 2 * faV(b, 1, 2) + 3 * faV(r, 1, 2) + 4 * faV(a, 1, 2) + 5 * faV(a, 5, 2) + 6 * faV(a, 9, 2);
    const qint64 B = 9 * faV(b, 3, 2) + 8 * faV(r, 3, 1) + 7 * faV(a, 3, 2) + 6 * faV(a, 7, 2) + 5 * faV(a, 11, 1);
    return A * B;
}

// Extends the company weighting with the transaction code and the amount as eleven digits of
// cents. For 1234.56 the text is 00000123456, which adds 8 x 1 + 9 x 45 = 413 to M and 2 x 23 + 6
// = 52 to R.
qint64 BankFieldEvaluator::huobRowPart(const PaymentRow& row)
{
    const QString f = jeq30() ? QStringLiteral("30") : QStringLiteral("22");
    const QString a = ElevenCharacterAccount(row.bankAcNo);
    const QString& b = row.bankId;
    const QString& r = row.bankBranch;
    const QString m = padLeft(QString::number(src_.amountInCents(row)), 11, QLatin1Char('0'));
    const qint64 M = faV(b, 1, 2) + 2 * faV(r, 1, 2) + 3 * faV(a, 1, 2) + 4 * faV(a, 5, 2) + 5 * faV(a, 9, 2)
        + 6 * faV(f, 1, 1) + 7 * faV(m, 1, 2) + 8 * faV(m, 5, 2) + 9 * faV(m, 9, 2);
    const qint64 R = 9 * faV(b, 3, 2) + 8 * faV(r, 3, 1) + 7 * faV(a, 3, 2) + 6 * faV(a, 7, 2) + 5 * faV(a, 11, 1)
        + 4 * faV(f, 2, 1) + 3 * faV(m, 3, 2) + 2 * faV(m, 7, 2) + faV(m, 11, 1);
    return M * R;
}

// Lays code, account and cents out as 24 digits, splits them into four groups of six and weights
// these with the digits of the day key, in the order 2, 4, 1, 3. Account 1234567890 with 123456
// cents gives the groups 0, 221234, 567890 and 123456; key 4837 makes that 884936 + 987648 + 0 +
// 3975230 = 5847814.
qint64 BankFieldEvaluator::acl2Row(const PaymentRow& r)
{
    QString t = QStringLiteral("22") + r.bankAcNo + QString::number(src_.accountAmountInCents(r));
    t = t.size() > 23 ? t.left(24) : padLeft(t, 24, QLatin1Char('0'));
    const qint64 c1 = faV(t, 1, 6), c2 = faV(t, 7, 6), c3 = faV(t, 13, 6), c4 = faV(t, 19, 6);
    const QString k = QString::number(dayKeyOfValueDate()).rightJustified(4, QLatin1Char('0'));
    const qint64 k1 = k.at(0).unicode() - '0', k2 = k.at(1).unicode() - '0', k3 = k.at(2).unicode() - '0',
                 k4 = k.at(3).unicode() - '0';
    return c2 * k1 + c4 * k2 + c1 * k3 + c3 * k4;
}

// Adds one row's account hash to st_.hash1 by the first AccountHash rule that holds; with none of
// them the row adds 0. Called for each row by accumulatorHash, or from amountText as amounts are
// written.
void BankFieldEvaluator::aclRow(const PaymentRow& r)
{
    qint64 add = 0;
    if (has(BankFieldRule::AccountHashPosb)) {
        QString a = r.bankAcNo;
        if (a.size() == 6)
            a = padRight(r.bankBranch.left(3) + r.bankAcNo, 9);
        add = StrictInt(a.trimmed());
    } else if (has(BankFieldRule::AccountHashStd)) {
        const QString e = ElevenCharacterAccount(r.bankAcNo);
        const QString m = padLeft(QString::number(src_.amountInCents(r)), 11, QLatin1Char('0'));
        const QString c = ElevenCharacterAccount(co_.get("CBANK_ACCOUNT_NO"));
        // Each eleven-digit text counts as its first six digits less its last five. Account
        // 12345678901 gives 44555, amount 00000123456 gives -23455 and company account 10000000005
        // gives 99995, together 121095. The three catches add the offending text to the message so
        // that the row can be found.
        qint64 x = 0, y = 0, z = 0;
        try {
            x = faV(e, 1, 6) - faV(e, 7, 5);
        } catch (const Error& err) {
            throw Error(err.message() + QStringLiteral(" EMP_AC_NO# ") + e);
        }
        try {
            y = faV(m, 1, 6) - faV(m, 7, 5);
        } catch (const Error& err) {
            throw Error(err.message() + QStringLiteral(" NETTWAGE ") + m);
        }
        try {
            z = faV(c, 1, 6) - faV(c, 7, 5);
        } catch (const Error& err) {
            throw Error(err.message() + QStringLiteral("\n\rBANKACT# ") + c);
        }
        add = qAbs(x + y + z);
    } else if (has(BankFieldRule::AccountHashDbs)) {
        // A six-character account is joined to its branch before it is stretched to eleven digits;
        // otherwise the branch would be missing from the hash.
        QString a = r.bankAcNo;
        if ((has(BankFieldRule::ShortPosbAccountsJoined) && r.bankId == QLatin1String("POSB") && a.size() == 6)
            || (has(BankFieldRule::ShortAccountsJoined) && a.size() == 6))
            a = padRight(r.bankBranch + r.bankAcNo, 9);
        const QString e = ElevenCharacterAccount(a);
        const QString c = ElevenCharacterAccount(co_.get("CBANK_ACCOUNT_NO"));
        add = qAbs((faV(e, 1, 6) - faV(e, 7, 5)) - (faV(c, 1, 6) - faV(c, 7, 5)));
    } else if (has(BankFieldRule::AccountHashGiro)) {
        const QString& a = r.bankAcNo;
        const qint64 b = faV(a, 1, 6);
        // The second part is filled on the right, so account 123456789 counts as 123456 + 78900 =
        // 202356.
        const qint64 c = StrictInt(padRight(MidText(a, 7, 5), 5, QLatin1Char('0')));
        add = qAbs(b + c);
    }
    st_.hash1 += Money::fromUnits(add);
}

QString BankFieldEvaluator::accumulatorHash(const QString& fieldCode, const TemplateField& f, int w)
{
    // The totals start afresh and are rebuilt from the rows, so anything amountText added to hash1
    // before is dropped, not counted twice.
    st_.hash1 = Money();
    st_.hash2 = Money();
    qint64 k = 0;
    if (fieldCode == QLatin1String("HUOB"))
        st_.hash1 += Money::fromUnits(huobCompanyPart());
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        if (fieldCode == QLatin1String("HASH")) {
            // The running number enters twice, once with the amount and once with the account. A
            // first row of 123456 cents and an account ending in 567890 gives 1456 + 1 plus 2 x 35
            // + 1, that is 1528.
            ++k;
            const qint64 cents = src_.amountInCents(r);
            const qint64 x = (cents % 2000) + k;
            const QString acc = r.bankAcNo.trimmed();
            const QString a6 = acc.size() >= 6 ? acc.right(6) : padLeft(acc, 6, QLatin1Char('0'));
            const qint64 y = 2 * DigitSum(a6) + k;
            st_.hash1 += Money::fromUnits(x + y);
        } else if (fieldCode == QLatin1String("HUOB")) {
            st_.hash1 += Money::fromUnits(huobRowPart(r));
        } else if (fieldCode == QLatin1String("ACL")) {
            aclRow(r);
        } else if (fieldCode == QLatin1String("ACL2")) {
            st_.hash2 += Money::fromUnits(acl2Row(r));
        } else {
            const QString e = ElevenCharacterAccount(r.bankAcNo);
            try {
                st_.hash1 += Money::fromUnits(faV(e, 1, 6) + faV(e, 7, 5));
            } catch (const Error& err) {
                throw Error(err.message() + QStringLiteral(" EMP_AC_NO# ") + e);
            }
        }
    }
    const Money total = fieldCode == QLatin1String("ACL2") ? st_.hash2 : st_.hash1;
    QString v = FormatNumber(QStringLiteral("#"), total);
    if (!has(BankFieldRule::HashUnpadded))
        v = v.size() >= w ? cutText(v, w) : padLeft(v, w, QLatin1Char('0'));
    Q_UNUSED(f);
    return v;
}

// Adds a part for the company to a weighted part for each payable row. A bank without a BIC counts
// as blanks here, while the CBIC and BIC fields throw for it.
QString BankFieldEvaluator::hashUob(int w)
{
    bool found = false;
    QString bic = bicOf(co_.get("CBANK_CODE"), &found).trimmed();
    if (!found)
        bic = blanks(w);
    const qint64 H = CharWeightSum(bic, 11, false) + CharWeightSum(co_.get("CBANK_ACCOUNT_NO"), 34, false)
        + CharWeightSum(co_.get("COMPANY"), 140, false);
    qint64 g = 0;
    if (jeq30())
        g = 30;
    else if (p_.levelValue == QLatin1String("P"))
        g = 20;
    else if (p_.levelValue == QLatin1String("R"))
        g = 22;
    else if (p_.levelValue == QLatin1String("C"))
        g = 30;
    qint64 k = 0, S = 0;
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        // The row weight runs from 1 to 9 and starts again at 1, so the hash depends on the order
        // of the rows; they must come in the order in which the file lists them.
        k = k == 9 ? 1 : k + 1;
        bool f2 = false;
        QString rb = bicOf(r.bankId, &f2).trimmed();
        if (!f2)
            rb = blanks(w);
        const qint64 r1 = CharWeightSum(rb, 11, false);
        QString acc = r.bankAcNo;
        // For these banks the branch goes before the account, unless the account already begins
        // with it: branch 123 and account 1234567890 make 13 characters, so the account stays as
        // it is.
        if (CodeIn(r.bankId, {"7232", "9548", "7339", "7791"})) {
            acc = r.bankBranch.trimmed() + r.bankAcNo;
            if (acc.size() >= 13 && r.bankBranch.trimmed() == r.bankAcNo.left(3))
                acc = r.bankAcNo;
            acc = padRight(acc, 34);
        }
        const qint64 r2 = CharWeightSum(acc, 34, false);
        const qint64 r3 = CharWeightSum(r.empName, 140, false);
        const qint64 r4 = CharWeightSum(QStringLiteral("SGD"), 3, false);
        const qint64 r5 = CharWeightSum(QString::number(src_.accountAmountInCents(r)), 18, true);
        const qint64 r6 = CharWeightSum(jeq30() ? QStringLiteral("COLL") : QStringLiteral("SALA"), 4, false);
        // Only the account, the name and the payment type are multiplied by the row weight; the
        // BIC, currency, amount and purpose parts are added once.
        S += r2 * k + r6 + r1 + r3 * k + r4 + r5 + g * k;
    }
    return padLeft(QString::number(H + S), w, QLatin1Char('0'));
}

// Works on the whole nett wage, not on an account's share. 1234.56 in the first row, with an
// account ending in 567890, gives 1456 + 1 + 35 = 1492.
QString BankFieldEvaluator::hashMb()
{
    qint64 k = 0, S = 0;
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        ++k;
        const qint64 c = r.nettWage.rounded(2).raw() / 100;
        const qint64 d = DigitSum(r.bankAcNo.right(6));
        S += (c % 2000) + k + d;
    }
    return QString::number(S);
}

// Multiplies each nett wage by bank id + branch + first and last digit of the account: bank 7000,
// branch 1 and account 1234567890 make a factor of 7002, so 100.00 adds 700200.00.
QString BankFieldEvaluator::hashMiz()
{
    Money S;
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        const QString acc = r.bankAcNo;
        const qint64 factor = StrictInt(r.bankId) + StrictInt(r.bankBranch) + StrictInt(acc.left(1)) + StrictInt(acc.right(1));
        S += src_.actualNettWage(r).mul(factor);
    }
    return FormatNumber(QStringLiteral("0.00"), S);
}

// Sums the distance of each account from the company's, both filled with zeros on the right to w
// digits so that they compare digit by digit. The text is padded and cut here because value
// returns it without passing it through finish.
QString BankFieldEvaluator::hashDbs(int w)
{
    // Capital letters count as zero, so 12A4 is read as 1204.
    auto lettersToZero = [](const QString& text) {
        QString t = text.trimmed();
        for (QChar c : text.trimmed())
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
                t.replace(c, QLatin1Char('0'));
                t.replace(c.toLower(), QLatin1Char('0'));
            }
        return t;
    };
    auto toInt64 = [](const QString& t) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' is not a valid integer value").arg(t));
        return v;
    };
    const QString c = padRight(LeftText(co_.get("CBANK_ACCOUNT_NO").trimmed(), w), w, QLatin1Char('0'));
    const qint64 cv = toInt64(lettersToZero(c));
    qint64 S = 0;
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        QString a = CodeIn(r.bankId, {"7232", "9548", "7339", "7791"}) ? r.bankBranch.trimmed() + r.bankAcNo.trimmed()
                                                                      : r.bankAcNo.trimmed();
        a = padRight(LeftText(a, w), w, QLatin1Char('0'));
        S += qAbs(toInt64(lettersToZero(a)) - cv);
    }
    return cutText(padLeft(QString::number(S), w, QLatin1Char('0')), w);
}

QString BankFieldEvaluator::mizuhoHashTotal()
{
    qint64 sum = 0, count = 0;
    for (const PaymentRow& r : src_.rows()) {
        if (src_.isSkipped(r))
            continue;
        const qint64 a = CodeIn(r.bankId, {"7232", "9548", "7339", "7791"}) ? DigitSum(r.bankBranch + r.bankAcNo)
                                                                          : DigitSum(r.bankAcNo);
        QString name = r.empName;
        name.replace(QLatin1Char('@'), QLatin1Char(' '));
        name = name.trimmed();
        const qint64 b = name.size() < 36 ? CharCodeSum(name) : CharCodeSum(name.left(35).trimmed());
        const qint64 c = CharCodeSum(QStringLiteral("SGD"));
        const qint64 d = DigitSum(ShortestAmountText(src_.accountPaymentAmount(r)));
        sum += a + b + c + d;
        ++count;
    }
    st_.mizuhoHash = QString::number(count + sum);
    return st_.mizuhoHash;
}

} // namespace velto::bankfile
