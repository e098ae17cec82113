#include "shell/logon/user_logon.h"

#include "common/sql/employee_sql.h"
#include "common/sql/query_condition.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"
#include "shell/logon/logon_policy.h"
#include "shell/users/password_store.h"
#include "shell/main/printer_catalog.h"

#include <QDate>

namespace velto::shell {

QString CycleCaption(const QString& cycle)
{
    if (cycle == QLatin1String("M"))
        return QStringLiteral("Mid");
    if (cycle.size() == 1 && cycle.at(0) >= QLatin1Char('1') && cycle.at(0) <= QLatin1Char('6'))
        return QStringLiteral("Week") + cycle;
    return QStringLiteral("End");
}

QString ShiftPeriod(const QString& period, int months)
{
    const int year = period.left(4).toInt();
    const int month = period.mid(4, 2).toInt();
    if (month < 1 || month > 12)
        return period;
    // Months counted from year 0, so that any step is one division.
    const qint64 index = qint64(year) * 12 + (month - 1) + months;
    const qint64 y = index >= 0 ? index / 12 : (index - 11) / 12;
    const qint64 m = index - y * 12 + 1;
    return QStringLiteral("%1%2").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

bool IsLoginPeriod(const QString& p)
{
    if (p.size() != 6)
        return false;
    for (const QChar c : p)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int m = p.mid(4, 2).toInt();
    return m >= 1 && m <= 12;
}

UserLogon::UserLogon(db::Database& db, ui::Prompt& prompt, const common::SettingsFile& settings,
                     QString passwordMethod)
    : db_(db), prompt_(prompt), settings_(settings), passwordMethod_(std::move(passwordMethod)),
      ownHasher_(std::make_unique<PasswordHasher>(settings)), hasher_(*ownHasher_), policy_(&MainLogonPolicy())
{
}

UserLogon::UserLogon(db::Database& db, ui::Prompt& prompt, const common::SettingsFile& settings,
                     QString passwordMethod, const PasswordHasher& hasher)
    : db_(db), prompt_(prompt), settings_(settings), passwordMethod_(std::move(passwordMethod)), hasher_(hasher),
      policy_(&MainLogonPolicy())
{
}

// The own hasher moves with its pointer: the reference stays good.
UserLogon::UserLogon(UserLogon&&) noexcept = default;
UserLogon::~UserLogon() = default;

void UserLogon::setPolicy(const LogonPolicy* policy)
{
    policy_ = policy ? policy : &MainLogonPolicy();
}

LogonCredential UserLogon::identify(const QString& id, const QString& typed) const
{
    const QString& method = passwordMethod_;
    bool hashVerified = false;
    auto verify = [&](const QString& stored) {
        if (!typed.isEmpty() && IsHashedPassword(stored))
            hashVerified = true;
        return hasher_.verify(stored, typed, method);
    };
    // Whatever was found, one hash's time has been spent.
    auto done = [&](LogonCredential c) {
        if (!hashVerified)
            hasher_.verifyDummy(typed);
        return c;
    };

    LogonCredential c;
    c.userId = id;

    db::Query sys(db_, QStringLiteral("SELECT RID, [LOG], PASSWORD FROM SYSCONT WHERE USERID = :U"));
    sys.bind(QStringLiteral("U"), id);
    for (sys.open(); !sys.eof(); sys.next()) {
        const QString stored = sys.text(QStringLiteral("PASSWORD"));
        if (verify(stored)) {
            c.kind = LogonCredential::Kind::SystemControl;
            c.matches = true;
            c.legacy = !IsHashedPassword(stored);
            c.rid = sys.integer(QStringLiteral("RID"));
            c.log = sys.text(QStringLiteral("LOG"));
            return done(c);
        }
    }

    db::Query user(db_, QStringLiteral("SELECT RID, PASSWORD FROM PASS WHERE ID = :ID"));
    user.bind(QStringLiteral("ID"), id);
    user.open();
    if (!user.eof()) {
        const QString stored = user.text(QStringLiteral("PASSWORD"));
        c.kind = LogonCredential::Kind::User;
        c.rid = user.integer(QStringLiteral("RID"));
        c.matches = verify(stored);
        c.legacy = !IsHashedPassword(stored);
        return done(c);
    }

    if (id == QLatin1String("MASTER")) {
        const QString stored = StoredMasterPassword(db_);
        c.kind = LogonCredential::Kind::Master;
        c.matches = verify(stored);
        c.legacy = !IsHashedPassword(stored);
        return done(c);
    }
    const QString maintenance = MaintenanceUserId(settings_);
    if (!maintenance.isEmpty() && id == maintenance) {
        c.kind = LogonCredential::Kind::Maintenance;
        c.matches = policy_->maintenancePasswordMatches(settings_, typed);
    }
    return done(c);
}

LogonCredential UserLogon::checkCredential(const QString& userId, const QString& typed) const
{
    LogonPolicyContext ctx{db_, prompt_, settings_, passwordMethod_};
    return policy_->judgeCredential(ctx, identify(userId, typed), 3);
}

bool UserLogon::passwordChangeDue(const QString& userId) const
{
    db::Query q(db_, QStringLiteral("SELECT ACCESS_DATE, EXPIRED_DATE, RENEW_PERIOD FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), userId);
    q.open();
    if (q.eof())
        return false;
    const QDate access = q.date(QStringLiteral("ACCESS_DATE"));
    const QDate expired = q.date(QStringLiteral("EXPIRED_DATE"));
    const qint64 renew = q.integer(QStringLiteral("RENEW_PERIOD"));
    return !access.isValid() || (expired.isValid() && QDate::currentDate() > expired && renew > 0);
}

bool UserLogon::masterPasswordToSet(const QString& userId) const
{
    if (userId != QLatin1String("MASTER"))
        return false;
    // An administrator or user row of that id is logged on as itself.
    if (!db::Query::scalar(db_, QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = :U"),
                           {{QStringLiteral("U"), userId}})
             .isNull() ||
        !db::Query::scalar(db_, QStringLiteral("SELECT RID FROM PASS WHERE ID = :ID"), {{QStringLiteral("ID"), userId}})
             .isNull())
        return false;
    return MasterPasswordMissing(db_);
}

std::optional<PeriodAndCycle> UserLogon::lastPeriodOf(const QString& userId) const
{
    db::Query q(db_, QStringLiteral("SELECT PERIOD, CYCLE FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), userId);
    q.open();
    if (q.eof())
        return std::nullopt;
    const QString p = q.text(QStringLiteral("PERIOD"));
    if (p.trimmed().isEmpty())
        return PeriodAndCycle{QString::number(QDate::currentDate().year()) + QStringLiteral("01"), QStringLiteral("E")};
    return PeriodAndCycle{p, q.text(QStringLiteral("CYCLE"))};
}

void ReleaseUser(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("UPDATE PASS SET [LOCK] = 'F' WHERE ID = :ID"), {{QStringLiteral("ID"), userId}});
}

void UserLogon::releaseUser(const QString& userId)
{
    ReleaseUser(db_, userId);
}

LogonResult UserLogon::logOn(const LogonRequest& request, const LogonCredential* pending)
{
    const QString& id = request.userId;
    // The remembered user's last session is over.
    releaseUser(request.rememberedUser);

    LogonResult result;
    result.credential = (pending && pending->kind != LogonCredential::Kind::None && pending->userId == id)
                            ? *pending
                            : identify(id, request.password);
    const LogonCredential& c = result.credential;

    if (c.kind == LogonCredential::Kind::SystemControl) {
        if (request.password == QLatin1String("DUMMY"))
            throw LogonRefused(QStringLiteral("DUMMY Password not allowed!"));
        result.grant = unfilteredGrant(c, true);
        result.grant.userRole = c.log == QLatin1String("ADMIN")   ? QStringLiteral("SYSCON")
                                : c.log == QLatin1String("SUSER") ? QStringLiteral("SUSER")
                                                                  : QStringLiteral("AUDIT");
    } else if ((c.kind == LogonCredential::Kind::Master || c.kind == LogonCredential::Kind::Maintenance) && c.matches) {
        result.grant = unfilteredGrant(c, false);
    } else {
        result.grant = ordinaryUserGrant(request, c, result);
    }
    upgradeLegacyPassword(c, request.password);
    return result;
}

// Administrators, MASTER and the maintenance user see every employee and
// every wage.
LogonGrant UserLogon::unfilteredGrant(const LogonCredential& c, bool viewOnly) const
{
    LogonGrant g;
    g.userId = c.userId;
    g.hideWage = QStringLiteral("N");
    g.viewOnly = viewOnly ? QStringLiteral("T") : QStringLiteral("N");
    g.auditFlag = QStringLiteral("T");
    return g;
}

LogonGrant UserLogon::ordinaryUserGrant(const LogonRequest& request, const LogonCredential& c, LogonResult& result)
{
    const QString& id = request.userId;
    db::Query q(db_, QStringLiteral("SELECT * FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.eof())
        throw LogonRefused(QStringLiteral("Unauthorized user"), LogonRefused::Focus::UserId);
    const qint64 rid = q.integer(QStringLiteral("RID"));
    const QDate expired = q.date(QStringLiteral("EXPIRED_DATE"));
    const QDate access = q.date(QStringLiteral("ACCESS_DATE"));
    if (expired.isValid() && access.isValid() && expired < access)
        throw LogonRefused(QStringLiteral("Password already expired !"));
    if (q.hasColumn(QStringLiteral("ACCESSNUM")))
        db::Query::run(db_, QStringLiteral("UPDATE PASS SET ACCESSNUM = 0 WHERE RID = :RID"),
                       {{QStringLiteral("RID"), rid}});
    if (!c.matches)
        throw LogonRefused(QStringLiteral("Invalid Password!"), LogonRefused::Focus::Password);
    if (q.text(QStringLiteral("LOCK")) == QLatin1String("T") &&
        !prompt_.confirm(QStringLiteral("System found the userid never logout, Please Yes to continue.")))
        throw LogonRefused(QString(), LogonRefused::Focus::None, true);

    common::QueryConditionContext ctx;
    ctx.period = request.period;
    // Dates typed into the profiles are read in the company's date format,
    // the program's date format once the logon is through.
    const QString companyFormat = common::QtDateFormatOf(
        db::Query::scalar(db_, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"),
                          {{QStringLiteral("Y"), request.period.left(4)}})
            .asString());
    if (!companyFormat.isEmpty())
        ctx.dateFormat = companyFormat;
    LogonGrant g;
    if (q.text(QStringLiteral("QUERY")) == QLatin1String("T")) {
        g.queryProfileFilter =
            common::BuildUserQueryFilter(db_, QStringLiteral("PQUERY"), id, QStringLiteral("EMPLOYEE"), ctx).trimmed();
        if (g.queryProfileFilter.isEmpty())
            throw LogonRefused(QStringLiteral("Invalid blank Query profile!"));
    }
    g.hideWage = q.text(QStringLiteral("HIDEWAGE"));
    if (g.hideWage == QLatin1String("T")) {
        g.hideWageCondition = common::HideWageFilter(g.hideWage);
    } else if (g.hideWage == QLatin1String("Q")) {
        const common::SqlFilter hidden =
            common::BuildUserQueryFilter(db_, QStringLiteral("CQUERY"), id, QStringLiteral("F"), ctx).trimmed();
        if (hidden.isEmpty())
            throw LogonRefused(QStringLiteral("Invalid blank Query profile!"));
        g.hideWageCondition = common::NegatedFilterClause(hidden);
        g.hideWageQueryCondition = hidden;
    }

    g.userId = id;
    g.viewOnly = q.text(QStringLiteral("VIEWDATA"));
    g.auditFlag = QStringLiteral("T");
    g.autoPromptReport = q.text(QStringLiteral("ENABLED_AUTO")) == QLatin1String("T");
    LogonGrant::UserSettings& u = g.user.emplace();
    u.lockBasic = q.text(QStringLiteral("LOCK_BASIC")) == QLatin1String("T");
    u.accessLock = q.text(QStringLiteral("ACCESS_LOCK")) == QLatin1String("T") ? q.text(QStringLiteral("EMPID"))
                                                                               : QStringLiteral("@!$");
    u.printerName = q.text(QStringLiteral("PRINTERNAME"));
    u.careerRights = q.text(QStringLiteral("ENABLED_CAREER"));
    u.allowView = (q.hasColumn(QStringLiteral("ALLOW_VIEW")) && q.text(QStringLiteral("ALLOW_VIEW")) == QLatin1String("T"))
                      ? QStringLiteral("T")
                      : QStringLiteral("F");

    if (!q.text(QStringLiteral("PRINTER")).isEmpty()) {
        result.printerFound = false;
        if (PrinterCatalog* printers = printerCatalog()) {
            const QStringList names = printers->printerNames();
            const int index = names.indexOf(u.printerName);
            if (index >= 0) {
                printers->setCurrentPrinter(index);
                result.printerFound = true;
                u.printerIndex = qint16(index);
            }
        }
    }
    q.close();

    db::Query::run(db_,
                   QStringLiteral("UPDATE PASS SET PERIOD = :P, CYCLE = :C, [LOCK] = 'T', APPLYPWD = 'T', "
                                  "ACCESS_DATE = :D WHERE RID = :RID"),
                   {{QStringLiteral("P"), request.period},
                    {QStringLiteral("C"), request.cycle},
                    {QStringLiteral("D"), QDate::currentDate()},
                    {QStringLiteral("RID"), rid}});
    return g;
}

void UserLogon::upgradeLegacyPassword(const LogonCredential& c, const QString& typed)
{
    if (!c.matches || !c.legacy || typed.isEmpty())
        return;
    switch (c.kind) {
    case LogonCredential::Kind::User:
        db::Query::run(db_, QStringLiteral("UPDATE PASS SET PASSWORD = :P WHERE RID = :RID"),
                       {{QStringLiteral("P"), hasher_.hash(typed)}, {QStringLiteral("RID"), c.rid}});
        break;
    case LogonCredential::Kind::SystemControl:
        db::Query::run(db_, QStringLiteral("UPDATE SYSCONT SET PASSWORD = :P WHERE RID = :RID"),
                       {{QStringLiteral("P"), hasher_.hash(typed)}, {QStringLiteral("RID"), c.rid}});
        break;
    case LogonCredential::Kind::Master:
        db::Query::run(db_, QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M"),
                       {{QStringLiteral("M"), hasher_.hash(typed)}});
        break;
    case LogonCredential::Kind::Maintenance:
    case LogonCredential::Kind::None:
        break;
    }
}

QString UserLogon::companyDateFormat(const QString& period) const
{
    const db::Value format = db::Query::scalar(db_, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"),
                                               {{QStringLiteral("Y"), period.left(4)}});
    return format.isNull() ? QString() : format.asString().trimmed();
}

LoginPeriodSetup UserLogon::loginPeriodSetup(const QString& period) const
{
    LoginPeriodSetup setup;
    if (common::GetCustomSetting(db_, QStringLiteral("CUSTOMID1"), QStringLiteral("NARVOLD")) ==
        QLatin1String("NARVOLD"))
        setup.queryProfileAddition.appendText(QStringLiteral(" and (branch_code<>'SECOND' or branch_code is Null) "));

    const int year = period.left(4).toInt();
    db::Query range(db_, QStringLiteral("SELECT MAX(END_DATE) AS END_DATE, MIN(START_DATE) AS START_DATE FROM PGRP_TRX "
                                        "WHERE YEAR = :YEAR AND PAY_GROUP NOT IN ('LEAVE', 'CLAIM', 'ECLAIM')"));
    range.bind(QStringLiteral("YEAR"), year);
    range.open();
    const QDate start = range.eof() ? QDate() : range.date(QStringLiteral("START_DATE"));
    const QDate end = range.eof() ? QDate() : range.date(QStringLiteral("END_DATE"));
    range.close();
    setup.yearStart = start.isValid() ? start : QDate(year, 1, 1);
    setup.yearEnd = end.isValid() ? end : QDate(year, 12, 31);
    return setup;
}

QStringList UserLogon::printerNotices(bool printerFound) const
{
    QStringList notices;
    if (!printerFound)
        notices << QStringLiteral("System is unable to locate your application printer\n\rplease logon to the "
                                  "user password profile to configure the printer setting!");
    return notices;
}

PasswordTarget UserLogon::changePasswordTarget(const QString& id) const
{
    if (id == QLatin1String("MASTER"))
        return PasswordTarget::master();
    const db::Value sysRid = db::Query::scalar(db_, QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = :U"),
                                               {{QStringLiteral("U"), id}});
    if (!sysRid.isNull())
        return PasswordTarget::systemControl(sysRid.asInt());
    const db::Value rid =
        db::Query::scalar(db_, QStringLiteral("SELECT RID FROM PASS WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    if (rid.isNull())
        throw LogonRefused(QStringLiteral("Please enter correct Userid !"));
    if (db_.columnExists(QStringLiteral("PASS"), QStringLiteral("CHG_PWD_DATE"))) {
        const QDate changed = db::Query::scalar(db_, QStringLiteral("SELECT CHG_PWD_DATE FROM PASS WHERE RID = :RID"),
                                                {{QStringLiteral("RID"), rid}})
                                  .asDate();
        if (changed.isValid() && changed == QDate::currentDate())
            throw LogonRefused(QStringLiteral(
                "You have changed the password today,please change the password on the next working day"));
    }
    return PasswordTarget::user(rid.asInt());
}

common::SqlFilter ReloginInitialisationSql()
{
    return common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,INC_DATE,IS_SOCSO_OLD,"
        "PR_APPROVE_DATE,CATEGORY_CODE,LOCAL_CURR_CODE,FCURR_CODE,EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,"
        "EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY FROM EMPLOYEE"));
}

common::SqlFilter ReloginEmployeeSql(const QString& userId, const common::SqlFilter& queryProfile)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,INC_DATE,IS_SOCSO_OLD,"
        "PR_APPROVE_DATE,CATEGORY_CODE,EMPLOYEE.LOCAL_CURR_CODE,EMPLOYEE.FCURR_CODE,EMPLOYEE.PAY_GROUP,"
        "EMPLOYEE.HIRED_DATE,EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY "));
    // The profile without its leading "and", as the first condition.
    common::SqlFilter condition = queryProfile.trimmed();
    if (condition.sql.startsWith(QLatin1String("and"), Qt::CaseInsensitive) &&
        (condition.sql.size() == 3 || !condition.sql.at(3).isLetterOrNumber()))
        condition.sql = condition.sql.mid(3);
    const bool blank = condition.sql.trimmed().isEmpty();
    if (queryProfile.mentions(QStringLiteral("EMPSERV."))) {
        f.appendText(QStringLiteral("FROM EMPLOYEE,EMPSERV "));
        if (!blank) {
            f.appendText(QStringLiteral("WHERE EMPLOYEE.EMP_NO=EMPSERV.EMP_NO and EMPSERV.USERID=") +
                         f.addParam(userId) + QStringLiteral(" and "));
            f.append(condition);
        }
    } else {
        f.appendText(QStringLiteral("FROM EMPLOYEE "));
        if (!blank) {
            f.appendText(QStringLiteral("WHERE "));
            f.append(condition);
        }
    }
    return f;
}

} // namespace velto::shell
