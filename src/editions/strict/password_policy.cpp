#include "editions/strict/password_policy.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "shell/users/password_store.h"

#include <algorithm>

namespace velto::editions::strict {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasCharIn(const QString& text, QChar from, QChar to)
{
    for (const QChar c : text)
        if (c >= from && c <= to)
            return true;
    return false;
}

bool hasCharFromSet(const QString& text, const QString& set)
{
    for (const QChar c : text)
        if (set.contains(c))
            return true;
    return false;
}

// The walk of the sequence rule: the digit run and the character run of
// the new password, compared with what is left of the old one.
class SequenceWalk {
public:
    SequenceWalk(QString oldUpper, bool startsWithDigit) : rest_(std::move(oldUpper)), digitFirst_(startsWithDigit) {}

    QString digits;
    QString chars;

    // Whether the runs so far continue the old password, at position i
    // (1-based) of the new one.
    bool compare(int i)
    {
        if (!digits.isEmpty()) {
            bool ok = false;
            const int n = digits.toInt(&ok);
            if (!ok)
                throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
            digits = QString::number(qint64(n) - 1);
        }
        const QString first = digitFirst_ ? digits + chars : chars + digits;
        const QString second = digitFirst_ ? chars + digits : digits + chars;
        const bool sequential = matches(first, i) || matches(second, i);
        rest_ = rest_.mid(first.size());
        digits.clear();
        chars.clear();
        return sequential;
    }

private:
    bool matches(const QString& candidate, int i) const
    {
        return rest_.contains(candidate) && rest_.left(i).size() == candidate.size();
    }

    QString rest_;
    bool digitFirst_;
};

} // namespace

QStringList SplitWords(const QString& text, QChar separator)
{
    QStringList words;
    for (const QString& piece : text.trimmed().split(separator))
        if (!piece.isEmpty())
            words << piece;
    return words;
}

bool CheckSequentialPassword(const QString& oldPassword, const QString& newPassword)
{
    const QString oldUpper = oldPassword.toUpper();
    const QString next = newPassword.toUpper();
    if (next.isEmpty())
        return false;
    SequenceWalk walk(oldUpper, isDigit(next.at(0)));
    const int n = int(next.size());
    bool sequential = false;
    for (int i = 1; i <= n && !sequential; ++i) {
        const QChar c = next.at(i - 1);
        const bool last = i == n;
        if (isDigit(c)) {
            walk.digits += c;
            if (!last && !isDigit(next.at(i)) && !walk.chars.isEmpty())
                sequential = walk.compare(i);
        } else {
            walk.chars += c;
            if (!last && isDigit(next.at(i)) && !walk.digits.isEmpty())
                sequential = walk.compare(i);
        }
    }
    if (!sequential && !walk.digits.isEmpty() && !walk.chars.isEmpty())
        sequential = walk.compare(n + 1);
    if (sequential)
        throw InputError(QStringLiteral("Password should not be numeric sequential to previous password!"));
    return false;
}

bool CheckPersonalInfoPassword(db::Database& db, const QString& newPassword, const QString& empNo)
{
    QString password = newPassword;
    password.remove(QLatin1Char(' '));
    password = password.toUpper();
    db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME, SURNAME, EMP_ALIAS FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return false;
    for (const char* column : {"EMP_NO", "EMP_NAME", "SURNAME", "EMP_ALIAS"}) {
        const QString value = q.text(QLatin1String(column)).toUpper();
        if (value.isEmpty())
            continue;
        for (const QString& word : SplitWords(value, QLatin1Char(' ')))
            if (password.contains(word))
                throw InputError(QStringLiteral("Password should not based on Personal info."));
    }
    return false;
}

PasswordHistory::PasswordHistory(db::Database& db, const shell::PasswordHasher& hasher) : db_(db), hasher_(hasher) {}

std::optional<HistoryUse> PasswordHistory::lastUse(const QString& userId, const QString& typed) const
{
    db::Query q(db_, QStringLiteral("SELECT SEQNO, [DATE], PASSWORD FROM USEPS WHERE USERID = :U "
                                    "ORDER BY SEQNO DESC"));
    q.bind(QStringLiteral("U"), userId);
    for (q.open(); !q.eof(); q.next()) {
        const QString stored = q.text(QStringLiteral("PASSWORD"));
        // Only hashes are kept; anything else matches nothing.
        if (shell::IsHashedPassword(stored) && hasher_.verifyHash(stored, typed))
            return HistoryUse{q.integer(QStringLiteral("SEQNO")), q.date(QStringLiteral("DATE"))};
    }
    return std::nullopt;
}

int PasswordHistory::laterRows(const QString& userId, qint64 seqNo) const
{
    return int(db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM USEPS WHERE USERID = :U AND SEQNO > :S"),
                                 {{QStringLiteral("U"), userId}, {QStringLiteral("S"), seqNo}})
                   .asInt());
}

void RecordPasswordHistory(db::Database& db, const QString& userId, const QString& storedPassword, const QDate& today)
{
    db::Query::run(db, QStringLiteral("INSERT INTO USEPS (USERID, PASSWORD, [DATE]) VALUES (:U, :P, :D)"),
                   {{QStringLiteral("U"), userId}, {QStringLiteral("P"), storedPassword}, {QStringLiteral("D"), today}});
}

QString BuiltInSpecialCharacters()
{
    return QStringLiteral("!@#$%^&*()_-+=~`,./<>?;:\"{[}]|\\");
}

QString PasswordRulesMessage(const shell::PasswordParameters& p, const PasswordHistory& history,
                             const PasswordRulesInput& in)
{
    const bool rules = p.hasCharacterRules;
    const bool upper = rules ? p.upperCase : true;
    const bool lower = rules ? p.lowerCase : true;
    const bool numeric = rules ? p.numeric : true;
    const bool special = rules ? p.specialChar : true;
    const QString set = rules ? p.validChars : BuiltInSpecialCharacters();
    const int days = p.reuseDays.value_or(0);

    if (const auto use = history.lastUse(in.userId, in.password)) {
        QString message;
        if (days > 0 && use->date.isValid() && days > use->date.daysTo(in.today) + 1)
            message = QStringLiteral("The Password cannot be reused within %1 days.").arg(days);
        if (history.laterRows(in.userId, use->seqNo) < p.reuseCycles)
            message = QStringLiteral("The Password cannot be reused within %1 cycle.").arg(p.reuseCycles);
        if (!message.isEmpty())
            return message;
    }
    const QString& pw = in.password;
    if (pw.size() < p.minPassword)
        return QStringLiteral("Please enter mimimum ") + QString::number(p.minPassword)
               + QStringLiteral(" digits password characters");
    if (numeric && !hasCharIn(pw, QLatin1Char('0'), QLatin1Char('9')))
        return QStringLiteral("Please enter at least 1 digit numeric characters");
    if (upper && !hasCharIn(pw, QLatin1Char('A'), QLatin1Char('Z')))
        return QStringLiteral("Please enter at least 1 digit uppercase characters");
    if (lower && !hasCharIn(pw, QLatin1Char('a'), QLatin1Char('z')))
        return QStringLiteral("Please enter at least 1 digit lowercase characters");
    if (special && !hasCharFromSet(pw, set) && !in.specialCharWaived)
        return QStringLiteral("Please enter at least 1 digit special characters eg ") + set;
    return QString();
}

QString CurrentPasswordMessage(const shell::PasswordParameters& p)
{
    const int days = p.reuseDays.value_or(0);
    if (p.reuseCycles <= 0 && days > 0)
        return QStringLiteral("The Password cannot be reused within %1 days.").arg(days);
    return QStringLiteral("The Password cannot be reused within %1 cycle.").arg(std::max(p.reuseCycles, 1));
}

} // namespace velto::editions::strict
