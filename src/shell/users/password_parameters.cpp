#include "shell/users/password_parameters.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::shell {

namespace {

const QString kPaypara = QStringLiteral("PAYPARA");

bool policyColumnExists(db::Database& company, const char* column)
{
    return company.columnExists(kPaypara, QLatin1String(column));
}

void checkPolicyBound(int value, int max, const QString& caption)
{
    if (value < 0 || value > max)
        throw InputError(caption + QStringLiteral(" must be from 0 to ") + QString::number(max) + QLatin1Char('.'));
}

} // namespace

PasswordParameters ReadPasswordParameters(db::Database& company)
{
    PasswordParameters p;
    p.hasCharacterRules = policyColumnExists(company, "IS_UPPER_CASE");
    const bool days = policyColumnExists(company, "NO_OF_DAYS");
    QString sql = QStringLiteral("SELECT ATTEMPT, MIN_PASSWORD, ISMASTER, MASTER_EXPIRED_DATE, NO_OF_USES");
    if (days)
        sql += QStringLiteral(", NO_OF_DAYS");
    if (p.hasCharacterRules)
        sql += QStringLiteral(", IS_UPPER_CASE, IS_LOWER_CASE, IS_NUMERIC, IS_SPECIAL_CHAR, VALID_CHARS, IS_CHK_PWD, "
                              "IS_SEQ_PWD");
    db::Query q(company, sql + QStringLiteral(" FROM PAYPARA ORDER BY RID") + company.dialect().limit(1));
    q.open();
    if (days)
        p.reuseDays = 0;
    if (q.eof())
        return p;
    p.attempts = int(q.integer(QStringLiteral("ATTEMPT")));
    p.minPassword = int(q.integer(QStringLiteral("MIN_PASSWORD")));
    p.renewMonths = int(q.integer(QStringLiteral("ISMASTER")));
    p.masterExpires = q.date(QStringLiteral("MASTER_EXPIRED_DATE"));
    p.reuseCycles = int(q.integer(QStringLiteral("NO_OF_USES")));
    if (days)
        p.reuseDays = int(q.integer(QStringLiteral("NO_OF_DAYS")));
    if (p.hasCharacterRules) {
        p.upperCase = q.value(QStringLiteral("IS_UPPER_CASE")).asBool();
        p.lowerCase = q.value(QStringLiteral("IS_LOWER_CASE")).asBool();
        p.numeric = q.value(QStringLiteral("IS_NUMERIC")).asBool();
        p.specialChar = q.value(QStringLiteral("IS_SPECIAL_CHAR")).asBool();
        p.validChars = q.text(QStringLiteral("VALID_CHARS"));
        p.notPersonalInfo = q.value(QStringLiteral("IS_CHK_PWD")).asBool();
        p.notSequential = q.value(QStringLiteral("IS_SEQ_PWD")).asBool();
    }
    return p;
}

void WritePasswordParameters(db::Database& company, const PasswordParameters& p)
{
    checkPolicyBound(p.minPassword, MaxMinPassword, QStringLiteral("Minimum Password Characters"));
    checkPolicyBound(p.renewMonths, MaxRenewMonths, QStringLiteral("Renew Password every"));
    checkPolicyBound(p.reuseCycles, MaxReuseCycles, QStringLiteral("Re use of password after"));
    if (p.attempts < 0)
        throw InputError(QStringLiteral("No of tries must not be negative."));
    QString sql = QStringLiteral("UPDATE PAYPARA SET ATTEMPT = :ATT, MIN_PASSWORD = :MIN, ISMASTER = :REN, "
                                 "MASTER_EXPIRED_DATE = :EXP, NO_OF_USES = :USES");
    QList<std::pair<QString, db::Value>> params{{QStringLiteral("ATT"), p.attempts},
                                                {QStringLiteral("MIN"), p.minPassword},
                                                {QStringLiteral("REN"), p.renewMonths},
                                                {QStringLiteral("EXP"), p.masterExpires.isValid() ? db::Value(p.masterExpires)
                                                                                                  : db::Value()},
                                                {QStringLiteral("USES"), p.reuseCycles}};
    if (p.reuseDays && policyColumnExists(company, "NO_OF_DAYS")) {
        sql += QStringLiteral(", NO_OF_DAYS = :DAYS");
        params.append({QStringLiteral("DAYS"), *p.reuseDays});
    }
    if (p.hasCharacterRules && policyColumnExists(company, "IS_UPPER_CASE")) {
        sql += QStringLiteral(", IS_UPPER_CASE = :UP, IS_LOWER_CASE = :LOW, IS_NUMERIC = :NUM, IS_SPECIAL_CHAR = :SPEC, "
                              "VALID_CHARS = :CHARS, IS_CHK_PWD = :PERS, IS_SEQ_PWD = :SEQ");
        params.append({QStringLiteral("UP"), p.upperCase});
        params.append({QStringLiteral("LOW"), p.lowerCase});
        params.append({QStringLiteral("NUM"), p.numeric});
        params.append({QStringLiteral("SPEC"), p.specialChar});
        params.append({QStringLiteral("CHARS"), p.validChars});
        params.append({QStringLiteral("PERS"), p.notPersonalInfo});
        params.append({QStringLiteral("SEQ"), p.notSequential});
    }
    db::Query q(company, sql);
    for (const auto& [name, value] : params)
        q.bind(name, value);
    q.exec();
}

QDate MasterPasswordExpiry(QDate today, int renewMonths, QDate current)
{
    if (renewMonths == 0)
        return current;
    return today.addMonths(renewMonths);
}

} // namespace velto::shell
