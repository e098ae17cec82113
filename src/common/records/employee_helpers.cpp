#include "common/records/employee_helpers.h"

#include "common/session/cipher.h"
#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDateTime>
#include <sodium.h>
#include "platform/db/table.h"

namespace velto::common {

ConfirmationDates ConfirmationDatesOf(QDate hired, int probation, const QString& unit)
{
    const QDate h = hired.isValid() ? hired : QDate(1899, 12, 30);
    QDate due;
    if (unit.isEmpty() || unit == QLatin1String("M"))
        due = AddMonthsClamped(probation, h);
    else if (unit == QLatin1String("D"))
        due = h.addDays(probation);
    else if (unit == QLatin1String("W"))
        due = h.addDays(qint64(7) * probation);
    else
        due = QDate(1899, 12, 30);
    return {due.addDays(-1), due};
}

void ComputeConfirmDueDate(db::Table& employee, const UserContext& user)
{
    if (user.viewsOnly())
        return;
    const ConfirmationDates d =
        ConfirmationDatesOf(employee.date(QStringLiteral("HIRED_DATE")),
                            int(employee.integer(QStringLiteral("PROBATION_PRD"))),
                            employee.text(QStringLiteral("IC_CHECK_NO")).trimmed());
    if (employee.state() == db::Table::State::Browse)
        employee.edit();
    employee.setValue(QStringLiteral("CONFIRM_DUE_DATE"), d.due);
    employee.setValue(QStringLiteral("CONFIRM_ON_DATE"), d.confirmOn);
}

bool RecurringItemDue(const db::Record& item, const QString& period, const QString& cycle)
{
    const QString monthly = item.text(QStringLiteral("IS_PAY_MONTHLY"));
    const bool inCycle = (monthly == QLatin1String("T") && cycle == QLatin1String("E")) ||
                         (monthly == QLatin1String("F") && cycle == QLatin1String("M"));
    if (!inCycle)
        return false;
    // Month numbers compared as 16-bit unsigned values, as stored.
    const auto monthNo = [](qint64 year, qint64 month) { return quint16(year * 12 + month); };
    const quint16 p = monthNo(period.left(4).toInt(), period.mid(4, 2).toInt());
    const QDate eff = item.date(QStringLiteral("EFFDATE"));
    if (eff.isValid()) {
        const QDate end = item.date(QStringLiteral("ENDDATE"));
        const quint16 from = monthNo(eff.year(), eff.month());
        const quint16 to = end.isValid() ? monthNo(end.year(), end.month()) : monthNo(2999, 12);
        return from <= p && p <= to;
    }
    const qint64 startMonth = item.integer(QStringLiteral("START_MTH"));
    const qint64 endMonth = item.integer(QStringLiteral("END_MTH"));
    if (startMonth == 0 && endMonth == 0)
        return true;
    return monthNo(item.integer(QStringLiteral("START_YEAR")), startMonth) <= p &&
           p <= monthNo(item.integer(QStringLiteral("END_YEAR")), endMonth);
}

QDate DateOrMonthEnd2(int month, int year, int day) { return DateOrMonthEnd(month, year, day); }

QString HashLoginPassword(const QString& password)
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Password hashing is not available"));
    const QByteArray utf8 = password.toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw Error(QStringLiteral("Password hashing ran out of memory"));
    return QString::fromLatin1(hashed);
}

QString StoreEmployeeLoginPassword(db::Database& company, const QString& empNo, const QString& password,
                                   const QString& mode, const CustomerProfile& customer)
{
    const QDateTime now = QDateTime::currentDateTime();
    const bool exists = !db::Query::scalar(company, QStringLiteral("SELECT ID FROM INTPASS WHERE ID = :E"),
                                           {{QStringLiteral("E"), empNo}})
                             .isNull();
    if (exists) {
        if (mode != QLatin1String("ZUV"))
            return {};
        db::Query::run(company, QStringLiteral("UPDATE INTPASS SET PASSWORD = :P, CHANGE_DATE = :D WHERE ID = :E"),
                       {{QStringLiteral("P"), HashLoginPassword(password)}, {QStringLiteral("D"), now}, {QStringLiteral("E"), empNo}});
        return password;
    }
    const QString given = mode == QLatin1String("Y") ? GenerateRandomPassword(company, customer) : password;
    db::Query::run(company, QStringLiteral("INSERT INTO INTPASS (ID, PASSWORD, CHANGE_DATE) VALUES (:E, :P, :D)"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), HashLoginPassword(given)}, {QStringLiteral("D"), now}});
    return given;
}

} // namespace velto::common
