#include "employee/bank_split.h"

#include <QStringList>
#include <cmath>

namespace velto::employee {

namespace {

qint64 fixed4(double v)
{
    return qint64(std::llround(v * 10000.0));
}

} // namespace

qint64 percentTotal4(const QList<BankSplitRow>& rows)
{
    qint64 total = 0;
    for (const BankSplitRow& r : rows)
        total += fixed4(r.percent);
    return total;
}

SplitCheck checkSplit(const QList<BankSplitRow>& rows, bool isPayBankTable)
{
    SplitCheck out;
    if (rows.isEmpty()) {
        if (!isPayBankTable) {
            out.messages << QStringLiteral("No Bank record found!");
            return out;
        }
        out.messages << QStringLiteral("Employee must have at least a bank !");
        out.outcome = SplitCheck::Outcome::StayOpen;
    }
    qint64 percentTotal = 0;
    qint64 amountTotal = 0;
    int emptyRows = 0;
    QChar letter = QLatin1Char('A');
    QString previousKey;
    bool first = true;
    for (const BankSplitRow& r : rows) {
        percentTotal += fixed4(r.percent);
        amountTotal += fixed4(r.amount);
        out.cycles << QString(letter);
        if (fixed4(r.percent) == 0 && fixed4(r.amount) == 0)
            ++emptyRows;
        letter = QChar(letter.unicode() + 1);
        const QString key = r.bankId + r.branch + r.accountNo;
        if (!first && key == previousKey) {
            out.messages << QStringLiteral("Duplicated Account found! : ") + r.accountNo;
            out.outcome = SplitCheck::Outcome::StayOpen;
            return out;
        }
        first = false;
        previousKey = key;
    }
    auto stay = [&](const QString& m) {
        out.messages << m;
        out.outcome = SplitCheck::Outcome::StayOpen;
    };
    if (emptyRows > 0 && amountTotal == 0)
        stay(QStringLiteral("Invalid bank account!. Please ensure the bank account has the percentage/fixed amount value"));
    else if (percentTotal == 0 && amountTotal == 0)
        stay(QStringLiteral("Percent must be 100%!"));
    else if (percentTotal > 0 && amountTotal > 0)
        stay(QStringLiteral("Sorry,Cannot have Both Percentage and Amount!"));
    else if (percentTotal != 0 && percentTotal != 100 * 10000)
        stay(QStringLiteral("Percent must be 100% !"));
    return out;
}

QString splitTotalNotice(const QString& empNo, const QList<BankSplitRow>& rows)
{
    const qint64 total = percentTotal4(rows);
    if (total == 0 || total == 100 * 10000)
        return QString();
    if (total > 0)
        return QStringLiteral("ERROR 3000. Employee #") + empNo + QStringLiteral(" Bank Percentage must be 100%");
    return QStringLiteral("ERROR 3001. Employee #") + empNo + QStringLiteral(" Bank Percentage must be 100%");
}

} // namespace velto::employee
