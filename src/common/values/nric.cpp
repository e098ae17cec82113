#include "common/values/nric.h"

#include "platform/ui/prompt.h"

namespace velto::common {

namespace {

const int kIdWeights[7] = {2, 7, 6, 5, 4, 3, 2};
const char kNricLetters[] = "ABCDEFGHIZJ"; // by check value 1..11
const char kFinLetters[] = "KLMNPQRTUWX";  // by check value 1..11

bool idIsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int idCheckValue(const QString& digits, int offset)
{
    int sum = offset;
    for (int i = 0; i < 7; ++i) sum += kIdWeights[i] * digits[i].digitValue();
    return 11 - sum % 11;
}

} // namespace

bool ValidateNric(const QString& number, QString& digitCode, QString& checkLetter, QString& normalised,
                  ui::Prompt& prompt)
{
    normalised.clear();
    if (number.isEmpty()) return false;
    const QChar prefix = number[0].toUpper();
    if (prefix != QLatin1Char('S') && prefix != QLatin1Char('T')) {
        prompt.info(QStringLiteral("Invalid IC prefix digit"));
        return false;
    }
    QString out(number[0]);
    QString digits;
    bool ok = true;
    for (int i = 1; i < number.size() && digits.size() < 7; ++i) {
        const QChar c = number[i];
        if (c == QLatin1Char('/')) break;
        if (!idIsDigit(c)) {
            prompt.info(QStringLiteral("Invalid IC Number"));
            ok = false;
            break;
        }
        digits += c;
    }
    if (digits.size() < 7) {
        prompt.info(QStringLiteral("Invalid IC check digits"));
        return false;
    }
    if (!ok) return false;

    const int v = idCheckValue(digits, prefix == QLatin1Char('T') ? 4 : 0);
    const char letter = kNricLetters[v - 1];
    QChar code;
    if (letter == 'J')
        code = QLatin1Char('0');
    else if (letter == 'Z')
        code = QLatin1Char('-');
    else
        code = QChar(char16_t('1' + (letter - 'A')));
    normalised = out + digits;
    checkLetter = QLatin1Char('.') + QString(QLatin1Char(letter));
    digitCode = QLatin1Char('.') + QString(code);
    return true;
}

bool ValidateFin(const QString& number, QString& result, ui::Prompt& prompt)
{
    result.clear();
    if (number.isEmpty()) return false;

    static const QString workPermit = QStringLiteral("8/0 ");
    const bool isWorkPermit = number.startsWith(workPermit);
    QString rest;
    QChar prefix; // the FIN's prefix letter, upper case
    if (isWorkPermit) {
        rest = number.mid(workPermit.size(), 7);
    } else {
        prefix = number[0].toUpper();
        if (prefix != QLatin1Char('F') && prefix != QLatin1Char('G') && prefix != QLatin1Char('M')) {
            prompt.info(QStringLiteral("Invalid FIN prefix digit"));
            return false;
        }
        rest = number;
    }

    QString out;
    int from = 0;
    if (!rest.isEmpty()) {
        const QChar first = rest[0].toUpper();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) {
            out += rest[0];
            from = 1;
        }
    }
    QString digits;
    const int last = std::min<int>(8, int(rest.size())); // up to the eighth character
    for (int i = from; i < last; ++i) {
        const QChar c = rest[i];
        if (c == QLatin1Char('/')) break;
        if (!idIsDigit(c)) {
            prompt.info(QStringLiteral("Invalid Fin Number"));
            break;
        }
        digits += c;
    }
    if (digits.size() != 7) {
        prompt.info(QStringLiteral("Invalid Fin check digits"));
        return false;
    }

    int offset = 0;
    if (prefix == QLatin1Char('G')) offset = 4;
    if (prefix == QLatin1Char('M')) offset = 3;
    const int v = idCheckValue(digits, offset);
    if (isWorkPermit) {
        result = workPermit + digits + QString::number(v);
    } else {
        char letter = kFinLetters[v - 1];
        if (v == 3 && prefix == QLatin1Char('M')) letter = 'J';
        result = out + digits + QLatin1Char(letter);
    }
    return true;
}


QString SubmissionIdNumber(const QString& accountNumber, bool stripPrefix)
{
    QString a = accountNumber;
    const bool stOrT = a.startsWith(QLatin1Char('S')) || a.startsWith(QLatin1Char('T'));
    auto dashToZ = [&]() {
        if ((a.startsWith(QLatin1Char('A')) || a.startsWith(QLatin1Char('B'))) && a.endsWith(QLatin1Char('-')))
            a[a.size() - 1] = QLatin1Char('Z');
    };
    if (stripPrefix) {
        if (stOrT)
            a.remove(0, 1);
        else
            dashToZ();
    } else if (!stOrT) {
        dashToZ();
        a.prepend(QLatin1Char('S'));
    }
    const int dot = int(a.indexOf(QLatin1Char('.')));
    if (dot >= 0) a = a.left(dot) + a.mid(dot + 1, 1);
    return a;
}

} // namespace velto::common
