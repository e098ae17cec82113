#include "leave/leave_rule_inputs.h"

#include "leave/leave_run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::leave {

LeaveCodeRow ReadLeaveCodeRow(db::Database& db, const QString& code)
{
    LeaveCodeRow r;
    r.code = code;
    db::Query q(db, QStringLiteral("SELECT METHOD, [DAY], N1CLAIM, PERIOD_APPLY, CONFIRM_APPLY, VAR_BUDGET FROM CODE "
                                   "WHERE CATEGORY = 'LEA' AND CODE = :C"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    if (q.eof())
        return r;
    r.found = true;
    r.method = q.text(QStringLiteral("METHOD")).trimmed();
    r.day = q.money(QStringLiteral("DAY"));
    r.n1claim = q.text(QStringLiteral("N1CLAIM")).trimmed();
    r.periodApply = int(q.integer(QStringLiteral("PERIOD_APPLY")));
    r.confirmApply = int(q.integer(QStringLiteral("CONFIRM_APPLY")));
    r.varBudget = q.text(QStringLiteral("VAR_BUDGET")).trimmed();
    return r;
}

LeaveCodeRow ReadLeaveCodeRow(const LeaveContext& ctx, const QString& code)
{
    if (!ctx.runSetup)
        return ReadLeaveCodeRow(ctx.database(), code);
    return ctx.runSetup->codeRow(code, [&] { return ReadLeaveCodeRow(ctx.database(), code); });
}

QList<FamilyChild> ReadChildren(db::Database& db, const QString& empNo)
{
    QList<FamilyChild> out;
    db::Query q(db, QStringLiteral("SELECT * FROM FAMILY WHERE EMP_CODE = :E AND (RELATIONSHIP = 'SON' OR "
                                   "RELATIONSHIP = 'DAUGHTER') ORDER BY CASE WHEN BIRTH_DATE IS NULL THEN 0 ELSE 1 END, "
                                   "BIRTH_DATE, RID"));
    q.bind(QStringLiteral("E"), empNo);
    auto has = [&](const char* c) { return q.hasColumn(QLatin1String(c)); };
    for (q.open(); !q.eof(); q.next()) {
        FamilyChild c;
        c.icNo = q.text(QStringLiteral("IC_PASSPORT_NUM")).trimmed();
        c.name = q.text(QStringLiteral("NAME")).trimmed();
        c.citizenship = q.text(QStringLiteral("CITIZENSHIP")).trimmed();
        c.birth = q.date(QStringLiteral("BIRTH_DATE"));
        if (has("ADOPTION_DATE"))
            c.adoptionDate = q.date(QStringLiteral("ADOPTION_DATE"));
        if (has("ADOPTED"))
            c.adopted = q.boolean(QStringLiteral("ADOPTED"));
        if (has("SHARED_PL"))
            c.sharedParental = q.boolean(QStringLiteral("SHARED_PL"));
        if (has("PATERNITY_EXPIRY_DATE"))
            c.paternityTwelveMonths = q.boolean(QStringLiteral("PATERNITY_EXPIRY_DATE"));
        if (has("ESTIMATED_DELIVERY_DATE"))
            c.estimatedDelivery = q.date(QStringLiteral("ESTIMATED_DELIVERY_DATE"));
        out << c;
    }
    return out;
}

Money LeaveRuleInputs::hoursToDays(Money hours) const
{
    if (hours.isZero())
        return Money();
    const Money per = hoursPerDay.isZero() ? Money::fromUnits(8) : hoursPerDay;
    return hours.div(per.raw() / double(Money::Scale));
}

std::optional<LedgerFigures> ReadLedgerRow(db::Database& db, const QString& leaveYear, const QString& empNo,
                                           const QString& leaveCode, const QString& year, const QString& month)
{
    db::Query q(db, QStringLiteral("SELECT TXENTITLE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = :F AND EMPCODE = :E "
                                   "AND LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] = :M"));
    q.bind(QStringLiteral("F"), leaveYear);
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("Y"), year);
    q.bind(QStringLiteral("M"), month);
    q.open();
    if (q.eof())
        return std::nullopt;
    return LedgerFigures{q.money(QStringLiteral("TXENTITLE")), q.money(QStringLiteral("TXBALANCE"))};
}

bool HasEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear, const QString& leaveCode)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT EMPCODE FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :F "
                                                 "AND LEAVE_CODE = :C"),
                              {{QStringLiteral("E"), empNo}, {QStringLiteral("F"), leaveYear}, {QStringLiteral("C"), leaveCode}})
                .isNull();
}

QString FormatLeaveAmount(Money m, int width)
{
    return m.toString(2).rightJustified(width, QLatin1Char(' '));
}

} // namespace velto::leave
