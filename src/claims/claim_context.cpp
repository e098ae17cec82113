/*
 * Gathers what the claim code needs to know about the session, the customer and the claim year
 * into one object. ClaimContext::make copies the session values, then reads the settings and the
 * claim year through the given connection, using the first four characters of the edit period as
 * the year. A missing PAYPARA1 row, CLAIM period or LEAVESET table leaves defaults instead of
 * stopping the call. The connection is kept as a plain pointer, so it must outlive the context and
 * its copies.
 */
#include "claims/claim_context.h"
#include "claims/customer_variants.h"

#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::claims {

ClaimSettings ClaimSettings::read(db::Database& db, const QString& year)
{
    ClaimSettings s;
    s.entitlement = common::GetCustomSetting(db, QStringLiteral("CLAIM"), QStringLiteral("ENTITLEMENT"));
    s.prorateEnt = common::GetCustomSetting(db, QStringLiteral("LEAVE"), QStringLiteral("PRORATE_ENT"));
    s.claimCutOff = common::GetCustomSetting(db, QStringLiteral("ECLAIM"), QStringLiteral("CLAIM_CUT_OFF"));
    s.defaultCycle = common::GetCustomSetting(db, QStringLiteral("ECLAIM"), QStringLiteral("DEFAULT_CYCLE"));
    s.flex1 = common::GetCustomSetting(db, QStringLiteral("TOJ_FLEX"), QStringLiteral("FLEX1"));
    s.flex2 = common::GetCustomSetting(db, QStringLiteral("TOJ_FLEX"), QStringLiteral("FLEX2"));
    db::Query q(db, QStringLiteral("SELECT PRORATE_MEDICAL, CODE8 FROM PAYPARA1 WHERE [YEAR] = :Y"));
    q.bind(QStringLiteral("Y"), year);
    q.open();
    // Without a row for the year both switches stay empty, which the comparisons read as switched
    // off. The values are trimmed because they are compared as exact strings.
    if (!q.eof()) {
        s.prorateMedical = q.text(QStringLiteral("PRORATE_MEDICAL")).trimmed();
        s.code8 = q.text(QStringLiteral("CODE8")).trimmed();
    }
    return s;
}

ClaimYear ClaimYear::of(db::Database& db, const QString& period)
{
    const int y = period.left(4).toInt();
    const QDate firstOfMonth(y, period.mid(4, 2).toInt(), 1);
    db::Query q(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'CLAIM' AND PERIOD = :P"));
    // Reuses the one query for each period, so it must be closed before the next bind. A missing
    // row and an invalid date both give the calendar fallback.
    auto bounds = [&](const QString& p, bool start, QDate fallback) {
        q.bind(QStringLiteral("P"), p);
        q.open();
        const QDate d = q.eof() ? QDate() : q.date(start ? QStringLiteral("START_DATE") : QStringLiteral("END_DATE"));
        q.close();
        return d.isValid() ? d : fallback;
    };
    ClaimYear cy;
    q.bind(QStringLiteral("P"), QString::number(y) + QStringLiteral("01"));
    q.open();
    cy.fromPayGroup = !q.eof();
    q.close();
    if (!cy.fromPayGroup) {
        cy.start = QDate(y, 1, 1);
        cy.end = QDate(y, 12, 31);
        return cy;
    }
    cy.start = bounds(QString::number(y) + QStringLiteral("01"), true, QDate(y, 1, 1));
    cy.end = bounds(QString::number(y) + QStringLiteral("12"), false, QDate(y, 12, 31));
    // A claim year may end before December. If period 202312 ends on 30 November 2023, edit period
    // 202312 starts after that end, so the year becomes 202401 to 202412.
    if (firstOfMonth > cy.end) {
        cy.start = bounds(QString::number(y + 1) + QStringLiteral("01"), true, QDate(y + 1, 1, 1));
        cy.end = bounds(QString::number(y + 1) + QStringLiteral("12"), false, QDate(y + 1, 12, 31));
    }
    return cy;
}

ClaimContext ClaimContext::make(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                                const common::FilterContext& filter, const common::CustomerProfile& customer,
                                const ClaimRights& rights)
{
    ClaimContext c;
    c.db = &db;
    c.user = user;
    c.period = period;
    c.filter = filter;
    c.customer = customer;
    c.rights = rights;
    c.settings = ClaimSettings::read(db, period.editPeriod.left(4));
    c.year = ClaimYear::of(db, period.editPeriod);
    // Without the table or a matching leave year, cutOffDay stays 0 and leaveYearEnd stays
    // invalid. Where leave years overlap, the lowest RID wins.
    if (db.tableExists(QStringLiteral("LEAVESET"))) {
        const QString p = period.editPeriod;
        db::Query q(db, QStringLiteral("SELECT CUT_OFF_DATE, END_DATE FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D "
                                       "ORDER BY RID"));
        q.bind(QStringLiteral("D"), QDate(p.left(4).toInt(), p.mid(4, 2).toInt(), 1));
        q.open();
        if (!q.eof()) {
            c.cutOffDay = int(q.integer(QStringLiteral("CUT_OFF_DATE")));
            c.leaveYearEnd = q.date(QStringLiteral("END_DATE"));
        }
    }
    return c;
}

db::Database& ClaimContext::database() const
{
    if (!db)
        throw Error(QStringLiteral("The claims have no company database."));
    return *db;
}

QString ClaimContext::serviceStartField() const
{
    return Variants::of(customer).serviceFromConfirmationDate ? QStringLiteral("CONFIRM_ON_DATE") : QStringLiteral("HIRED_DATE");
}

int ClaimContext::dependantAgeLimit() const
{
    const Variants v = Variants::of(customer);
    // Tested before the pension scheme rule, so it wins when a customer has both; 999 is an age
    // nobody reaches.
    if (v.noDependantAgeLimit)
        return 999;
    if (v.pensionSchemeClaims)
        return v.pensionSchemeDependantAge;
    return 18;
}

} // namespace velto::claims
